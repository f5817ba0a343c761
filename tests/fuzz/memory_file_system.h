/*
 * Keeps whole files as strings in a map from path to bytes. OpenForWrite gives out a handle, and
 * Write, Sync and Close look it up in open_, so they fail on a handle that is unknown or already
 * closed. The map is public, which lets a caller plant and inspect files directly.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace liftload::fuzz {

// Files in memory only, so that a fuzzer runs many thousand starts a second without the disk.
// Directories are not kept: every directory exists.
class MemoryFileSystem : public FileSystem {
 public:
  bool Exists(const std::string& path) override { return files.contains(path); }
  bool MakeDirectories(const std::string&) override { return true; }
  ReadResult ReadFile(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) {
      return ReadResult(ReadFault::ABSENT);
    }
    if (it->second.size() > MAX_READ_BYTES) {
      return ReadResult(ReadFault::TOO_LARGE);
    }
    return ReadResult(it->second);
  }
  // Empties the file at once, before the first Write, and creates it if it is absent.
  Handle OpenForWrite(const std::string& path) override {
    const Handle handle = next_++;
    open_[handle] = path;
    files[path].clear();
    return handle;
  }
  long Write(Handle handle, const char* data, std::size_t size) override {
    auto it = open_.find(handle);
    if (it == open_.end()) {
      return -1;
    }
    files[it->second].append(data, size);
    return static_cast<long>(size);
  }
  bool Sync(Handle handle) override { return open_.contains(handle); }
  bool Close(Handle handle) override { return open_.erase(handle) == 1; }
  bool Rename(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) {
      return false;
    }
    // Taken out before the erase, which invalidates the iterator. Storing last replaces an
    // existing target and keeps the bytes when both names are the same.
    std::string bytes = std::move(it->second);
    files.erase(it);
    files[to] = std::move(bytes);
    return true;
  }
  bool Remove(const std::string& path) override { return files.erase(path) == 1; }
  bool SyncDirectory(const std::string&) override { return true; }

  std::map<std::string, std::string> files;

 private:
  std::map<Handle, std::string> open_;
  Handle next_ = 3;
};

}  // namespace liftload::fuzz
