#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace liftload {

// The few file operations Storage needs, one virtual call each, so that tests can put a
// fault-injecting layer in between (FaultFileSystem). Paths are plain byte strings.
// Every operation reports failure by its result; none throws.
class FileSystem {
 public:
  using Handle = int;
  static constexpr Handle INVALID_HANDLE = -1;
  // The most any file of the game is read at (the record, the preferences, the text tables):
  // each is a few KiB, so a larger one is damaged or not the game's, and is never loaded.
  static constexpr std::size_t MAX_READ_BYTES = 4u << 20;

  // Why a read gave no bytes.
  enum class ReadFault {
    NONE,
    ABSENT,       // nothing at that path
    NOT_REGULAR,  // a directory, FIFO, socket or device: never opened for reading
    TOO_LARGE,    // more than the limit
    FAILED,       // permissions, an I/O error
  };
  struct ReadResult {
    ReadResult(std::optional<std::string> content)  // NOLINT: a plain read converts
        : bytes(std::move(content)), fault(bytes ? ReadFault::NONE : ReadFault::FAILED) {}
    ReadResult(std::nullopt_t) : fault(ReadFault::FAILED) {}        // NOLINT
    ReadResult(std::string content) : bytes(std::move(content)) {}  // NOLINT
    explicit ReadResult(ReadFault why) : fault(why) {}

    std::optional<std::string> bytes;
    ReadFault fault = ReadFault::NONE;
  };

  virtual ~FileSystem() = default;

  // True when something (file or directory) exists at path.
  virtual bool Exists(const std::string& path) = 0;
  // Creates path and its missing parents (like mkdir -p); true when the directory exists after.
  virtual bool MakeDirectories(const std::string& path) = 0;
  // The whole content of the regular file at path, at most MAX_READ_BYTES; otherwise no bytes
  // and why.
  virtual ReadResult ReadFile(const std::string& path) = 0;
  // Creates or truncates path for writing; INVALID_HANDLE on failure.
  virtual Handle OpenForWrite(const std::string& path) = 0;
  // Writes at most size bytes; returns how many were written (possibly fewer), -1 on failure.
  virtual long Write(Handle handle, const char* data, std::size_t size) = 0;
  // Flushes the file's data to the device.
  virtual bool Sync(Handle handle) = 0;
  virtual bool Close(Handle handle) = 0;
  // Renames from over to (atomically replacing an existing file at to).
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Removes the file at path; false when it could not be removed (also when it is absent).
  virtual bool Remove(const std::string& path) = 0;
  // Flushes a directory's entries (so that a rename in it survives a crash).
  virtual bool SyncDirectory(const std::string& path) = 0;
};

// The real thing: POSIX calls (open, write, fsync, close, rename, unlink).
class PosixFileSystem : public FileSystem {
 public:
  // The regular file at path, at most limit bytes. Anything else is refused before it is read:
  // a FIFO would block the game in open() or read() forever, a device could give bytes without
  // end. Opened without blocking and checked again once open, so a file swapped in between is
  // refused too.
  static ReadResult ReadRegular(const std::string& path, std::size_t limit);
  // Opens the regular file at path (created when absent) for appending, by the same rules;
  // INVALID_HANDLE with the reason in *why when it is not one or cannot be opened.
  static Handle OpenRegularForAppend(const std::string& path, std::string* why);
  // A reason for the player's terminal ("is a FIFO, socket or device, not a file").
  static const char* Describe(ReadFault fault);

  bool Exists(const std::string& path) override;
  bool MakeDirectories(const std::string& path) override;
  ReadResult ReadFile(const std::string& path) override;
  Handle OpenForWrite(const std::string& path) override;
  long Write(Handle handle, const char* data, std::size_t size) override;
  bool Sync(Handle handle) override;
  bool Close(Handle handle) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  bool SyncDirectory(const std::string& path) override;
};

}  // namespace liftload
