#pragma once

#include <memory>

#include "platform/file_system.h"

namespace liftload {

// A FileSystem for tests: passes every call to an inner one (the real POSIX one by default),
// counting calls from 1, and fails call number failAt without doing it. In mode ONCE only that
// call fails (an error the caller sees and handles); in mode CRASH that call and every later one
// fail, as if the process had died there (nothing the caller does afterwards reaches the disk).
// maxWriteBytes > 0 makes every Write a short write of at most that many bytes.
class FaultFileSystem : public FileSystem {
 public:
  enum class Mode { ONCE, CRASH };

  explicit FaultFileSystem(long failAt, Mode mode = Mode::ONCE,
                           std::shared_ptr<FileSystem> inner = nullptr);

  void SetMaxWriteBytes(std::size_t maxWriteBytes) { maxWriteBytes_ = maxWriteBytes; }
  // Number of calls made so far (including failed ones).
  long Calls() const { return calls_; }
  // True once the failing call has happened.
  bool Failed() const { return failed_; }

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

 private:
  // Counts one call; true when it must fail.
  bool Fails();

  long failAt_;
  Mode mode_;
  std::shared_ptr<FileSystem> inner_;
  std::size_t maxWriteBytes_ = 0;
  long calls_ = 0;
  bool failed_ = false;
};

}  // namespace liftload
