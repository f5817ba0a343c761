/*
 * Holds the two directory paths and the process-wide file layer, and builds whole-file operations
 * on that layer. Reads and deletions pass straight through, while WriteAtomic fills a temporary
 * file and renames it over the target. MoveAside and CopyAside both get their name from
 * FreeAsideName; the first renames onto it, the second writes to it through WriteAtomic.
 */
#include "platform/storage.h"

#include <chrono>
#include <utility>

namespace liftload {

namespace {

std::string internalDir;
std::string externalDir;

// Built on first call, so it does not depend on the order in which statics are initialised. The
// reference lets SetFileSystem replace the pointer itself.
std::shared_ptr<FileSystem>& CurrentFileSystem() {
  static std::shared_ptr<FileSystem> fileSystem = std::make_shared<PosixFileSystem>();
  return fileSystem;
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".".
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  if (slash == 0) {
    return "/";
  }
  return path.substr(0, slash);
}

}  // namespace

void Storage::Configure(std::string internal, std::string external) {
  internalDir = std::move(internal);
  externalDir = std::move(external);
  if (!internalDir.empty()) {
    // This goes through the layer set at that moment, so a replacement must be set before
    // Configure to create the directory itself.
    GetFileSystem().MakeDirectories(internalDir);
  }
}

const std::string& Storage::InternalDir() {
  return internalDir;
}

const std::string& Storage::ExternalDir() {
  return externalDir;
}

bool Storage::Exists(const std::string& path) {
  return GetFileSystem().Exists(path);
}

std::optional<std::string> Storage::Read(const std::string& path) {
  return GetFileSystem().ReadFile(path).bytes;
}

FileSystem::ReadResult Storage::ReadOrWhy(const std::string& path) {
  return GetFileSystem().ReadFile(path);
}

bool Storage::WriteAtomic(const std::string& path, const std::string& bytes) {
  FileSystem& fs = GetFileSystem();
  // Being in the target's own directory, the rename never has to cross file systems.
  const std::string temp = path + TEMP_SUFFIX;
  FileSystem::Handle handle = fs.OpenForWrite(temp);
  if (handle == FileSystem::INVALID_HANDLE) {
    fs.Remove(temp);  // it may have been created before the failure
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    // A short write continues where it stopped: if 4 of 10 bytes are taken, the next call offers 6
    // from offset 4. Empty content skips the loop and leaves an empty file.
    long n = fs.Write(handle, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {  // an error, or a device that takes nothing: give up rather than spin
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ok = ok && fs.Sync(handle);
  // Closed in a statement of its own, because a short-circuited && would leave the handle open
  // after a failed write or sync.
  bool closed = fs.Close(handle);
  ok = ok && closed;
  if (!ok || !fs.Rename(temp, path)) {
    fs.Remove(temp);
    return false;
  }
  return fs.SyncDirectory(DirectoryOf(path));
}

bool Storage::Delete(const std::string& path) {
  return GetFileSystem().Remove(path);
}

std::optional<std::string> Storage::MoveAside(const std::string& path) {
  FileSystem& fs = GetFileSystem();
  if (!fs.Exists(path)) {
    return std::nullopt;
  }
  std::optional<std::string> aside = FreeAsideName(path);
  if (!aside || !fs.Rename(path, *aside)) {
    return std::nullopt;
  }
  fs.SyncDirectory(DirectoryOf(path));
  return aside;
}

std::optional<std::string> Storage::CopyAside(const std::string& path, const std::string& bytes) {
  std::optional<std::string> aside = FreeAsideName(path);
  if (!aside || !WriteAtomic(*aside, bytes)) {
    return std::nullopt;
  }
  return aside;
}

std::optional<std::string> Storage::FreeAsideName(const std::string& path) {
  FileSystem& fs = GetFileSystem();
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + DAMAGED_INFIX + std::to_string(n);
    if (!fs.Exists(aside)) {
      return aside;
    }
  }
  // A thousand damaged files already: the time makes a name no earlier run can have taken.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  for (int k = 1; k < 1000; ++k) {
    std::string aside = path + DAMAGED_INFIX + std::to_string(seconds) + "-" + std::to_string(k);
    if (!fs.Exists(aside)) {
      return aside;
    }
  }
  return std::nullopt;
}

void Storage::SetFileSystem(std::shared_ptr<FileSystem> fileSystem) {
  // The old layer is freed here unless someone else shares it, so a reference from GetFileSystem
  // must not be kept across this call.
  CurrentFileSystem() = fileSystem ? std::move(fileSystem) : std::make_shared<PosixFileSystem>();
}

FileSystem& Storage::GetFileSystem() {
  return *CurrentFileSystem();
}

}  // namespace liftload
