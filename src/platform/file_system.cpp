/*
 * Carries out file operations through POSIX calls and turns their errors into results. The object
 * holds no state: a handle is the plain file descriptor, which the caller must pass to Close.
 * Opening for write, reading and writing start again when a signal interrupts them.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace liftload {

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool PosixFileSystem::MakeDirectories(const std::string& path) {
  if (path.empty()) {
    return false;
  }
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) {
    return S_ISDIR(info.st_mode);
  }
  std::size_t slash = path.find_last_of('/');
  // "a/b/c" recurses to "a/b", then "a", and creates them on the way back. A slash at position 0
  // is skipped, as "/x" would otherwise recurse into the empty path and fail.
  if (slash != std::string::npos && slash > 0) {
    if (!MakeDirectories(path.substr(0, slash))) {
      return false;
    }
  }
  if (::mkdir(path.c_str(), 0755) == 0) {
    return true;
  }
  // EEXIST still succeeds if a directory is there: another process may have just made it, or for
  // "a/b/" the recursion already created "a/b".
  return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> PosixFileSystem::ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  struct stat info;
  // Opening a directory read-only succeeds, so the type is checked, on the descriptor that will be
  // read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string content;
  char buffer[16384];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) {
      break;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

FileSystem::Handle PosixFileSystem::OpenForWrite(const std::string& path) {
  int fd;
  do {
    // O_TRUNC empties an existing file right here, before the first Write.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? INVALID_HANDLE : fd;
}

// A short count is returned as it is: if 60 of 100 bytes went out, the caller must write the other
// 40 itself.
long PosixFileSystem::Write(Handle handle, const char* data, std::size_t size) {
  ssize_t n;
  do {
    n = ::write(handle, data, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

bool PosixFileSystem::Sync(Handle handle) {
  return ::fsync(handle) == 0;
}

bool PosixFileSystem::Close(Handle handle) {
  return ::close(handle) == 0;
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::Remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool PosixFileSystem::SyncDirectory(const std::string& path) {
  int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  int result = ::fsync(fd);
  // Some file systems cannot sync a directory at all (EINVAL); the rename is then as safe as
  // that file system makes it, and we do not call it a failure.
  bool ok = result == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

}  // namespace liftload
