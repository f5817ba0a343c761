/*
 * Each file operation asks Fails() once before anything else and reaches the inner file system
 * only when the answer is false. A refused operation returns a failure value of its own kind, so
 * the caller's error path runs as for a real error.
 */
#include "support/fault_file_system.h"

#include <algorithm>

namespace liftload {

FaultFileSystem::FaultFileSystem(long failAt, Mode mode, std::shared_ptr<FileSystem> inner)
    : failAt_(failAt),
      mode_(mode),
      inner_(inner ? std::move(inner) : std::make_shared<PosixFileSystem>()) {}

bool FaultFileSystem::Fails() {
  ++calls_;
  // Counting comes before the comparison, so failAt 1 refuses the very first call, while 0 or a
  // negative number refuses none and leaves Calls() as a plain count.
  if (calls_ == failAt_) {
    failed_ = true;
    return true;
  }
  return failed_ && mode_ == Mode::CRASH;
}

bool FaultFileSystem::Exists(const std::string& path) {
  // A refused check looks the same as a missing path.
  return Fails() ? false : inner_->Exists(path);
}

bool FaultFileSystem::MakeDirectories(const std::string& path) {
  return Fails() ? false : inner_->MakeDirectories(path);
}

FileSystem::ReadResult FaultFileSystem::ReadFile(const std::string& path) {
  if (Fails()) {
    return std::nullopt;
  }
  return inner_->ReadFile(path);
}

FileSystem::Handle FaultFileSystem::OpenForWrite(const std::string& path) {
  return Fails() ? INVALID_HANDLE : inner_->OpenForWrite(path);
}

long FaultFileSystem::Write(Handle handle, const char* data, std::size_t size) {
  if (Fails()) {
    return -1;
  }
  if (maxWriteBytes_ > 0) {
    // With a limit of 4, a 10-byte write passes on 4 bytes; a caller that loops for the rest makes
    // more calls, which shifts the numbers failAt counts by.
    size = std::min(size, maxWriteBytes_);
  }
  return inner_->Write(handle, data, size);
}

bool FaultFileSystem::Sync(Handle handle) {
  return Fails() ? false : inner_->Sync(handle);
}

bool FaultFileSystem::Close(Handle handle) {
  if (Fails()) {
    // A failed close still releases the descriptor (as POSIX close does), so tests leak nothing.
    inner_->Close(handle);
    return false;
  }
  return inner_->Close(handle);
}

bool FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  return Fails() ? false : inner_->Rename(from, to);
}

bool FaultFileSystem::Remove(const std::string& path) {
  return Fails() ? false : inner_->Remove(path);
}

bool FaultFileSystem::SyncDirectory(const std::string& path) {
  return Fails() ? false : inner_->SyncDirectory(path);
}

}  // namespace liftload
