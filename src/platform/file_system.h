#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace liftload {

// The few file operations Storage needs, one virtual call each, so that tests can put a
// fault-injecting layer in between (FaultFileSystem). Paths are plain byte strings.
// Every operation reports failure by its result; none throws.
class FileSystem {
 public:
  using Handle = int;
  static constexpr Handle INVALID_HANDLE = -1;

  virtual ~FileSystem() = default;

  // True when something (file or directory) exists at path.
  virtual bool Exists(const std::string& path) = 0;
  // Creates path and its missing parents (like mkdir -p); true when the directory exists after.
  virtual bool MakeDirectories(const std::string& path) = 0;
  // The whole content of the regular file at path; nullopt when it cannot be read.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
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
  bool Exists(const std::string& path) override;
  bool MakeDirectories(const std::string& path) override;
  std::optional<std::string> ReadFile(const std::string& path) override;
  Handle OpenForWrite(const std::string& path) override;
  long Write(Handle handle, const char* data, std::size_t size) override;
  bool Sync(Handle handle) override;
  bool Close(Handle handle) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  bool SyncDirectory(const std::string& path) override;
};

}  // namespace liftload
