/*
 * Carries out file operations through POSIX calls and turns their errors into results. Reading and
 * appending share one guard: a stat before opening, a non-blocking open, then a check of the open
 * descriptor. Writing, syncing, renaming and syncing a directory are separate steps that the
 * caller must order: to replace a file durably, write, sync and close the new one, rename it over
 * the old one, then sync the directory. Handles are plain descriptors, which the caller closes.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace liftload {

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info;
  // Any failure of stat counts as absent, so a dangling symbolic link gives false too.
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
  // Parents come first: "a/b/c" recurses to "a", then makes "a", "a/b" and "a/b/c". The test slash
  // > 0 ends the recursion at the root, so "/a" is made directly.
  std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    if (!MakeDirectories(path.substr(0, slash))) {
      return false;
    }
  }
  if (::mkdir(path.c_str(), 0755) == 0) {
    return true;
  }
  // EEXIST is success if a directory is there: another process may have made it meanwhile, or the
  // path ends in a slash and the recursion just did. errno is tested first, as stat may change it.
  return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

// What lies at path, without opening it (opening a FIFO or a device may block or act).
FileSystem::ReadFault KindBeforeOpening(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    // ENOTDIR means that a parent in the path is no directory, so nothing can lie there.
    return errno == ENOENT || errno == ENOTDIR ? FileSystem::ReadFault::ABSENT
                                               : FileSystem::ReadFault::FAILED;
  }
  return S_ISREG(info.st_mode) ? FileSystem::ReadFault::NONE : FileSystem::ReadFault::NOT_REGULAR;
}

// The open descriptor is a regular file (it may have been swapped since the stat).
bool IsRegular(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

int OpenWithoutBlocking(const std::string& path, int flags) {
  int fd;
  do {
    // O_NONBLOCK keeps a FIFO without a partner from hanging the open, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The mode matters only when O_CREAT makes the
    // file.
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

FileSystem::ReadResult PosixFileSystem::ReadRegular(const std::string& path, std::size_t limit) {
  if (ReadFault kind = KindBeforeOpening(path); kind != ReadFault::NONE) {
    return ReadResult(kind);
  }
  int fd = OpenWithoutBlocking(path, O_RDONLY);
  if (fd < 0) {
    // The file can vanish after the stat, hence ENOENT again here.
    return ReadResult(errno == ENOENT  ? ReadFault::ABSENT
                      : errno == ENXIO ? ReadFault::NOT_REGULAR
                                       : ReadFault::FAILED);
  }
  if (!IsRegular(fd)) {
    ::close(fd);
    return ReadResult(ReadFault::NOT_REGULAR);
  }
  std::string content;
  char buffer[16384];
  // One byte past the limit tells a file that is too large from one that just fits.
  while (content.size() <= limit) {
    // With a limit of 10, a file of 10 bytes is followed by a request for 1 more, which returns 0
    // and ends the loop; a file of 11 fills that byte and is refused below.
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit + 1 - content.size()));
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      ::close(fd);
      return ReadResult(ReadFault::FAILED);
    }
    if (n == 0) {
      break;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (content.size() > limit) {
    return ReadResult(ReadFault::TOO_LARGE);
  }
  // An empty file gives an empty string with fault NONE, which differs from having no bytes.
  return ReadResult(std::move(content));
}

FileSystem::Handle PosixFileSystem::OpenRegularForAppend(const std::string& path,
                                                         std::string* why) {
  auto refuse = [why](const std::string& reason) {
    if (why != nullptr) {
      *why = reason;
    }
    return INVALID_HANDLE;
  };
  ReadFault kind = KindBeforeOpening(path);
  // Only NOT_REGULAR stops here. An absent file is created by the open, and after a failed stat
  // the open supplies the errno for the reason.
  if (kind == ReadFault::NOT_REGULAR) {
    return refuse(Describe(kind));
  }
  int fd = OpenWithoutBlocking(path, O_WRONLY | O_APPEND | O_CREAT);
  if (fd < 0) {
    return refuse(errno == ENXIO ? Describe(ReadFault::NOT_REGULAR) : std::strerror(errno));
  }
  if (!IsRegular(fd)) {
    ::close(fd);
    return refuse(Describe(ReadFault::NOT_REGULAR));
  }
  return fd;
}

const char* PosixFileSystem::Describe(ReadFault fault) {
  switch (fault) {
    case ReadFault::NONE:
      return "can be read";
    case ReadFault::ABSENT:
      return "does not exist";
    case ReadFault::NOT_REGULAR:
      return "is a directory, FIFO, socket or device, not a file";
    case ReadFault::TOO_LARGE:
      return "is larger than any file of the game";
    case ReadFault::FAILED:
      break;
  }
  return "cannot be read";
}

FileSystem::ReadResult PosixFileSystem::ReadFile(const std::string& path) {
  return ReadRegular(path, MAX_READ_BYTES);
}

FileSystem::Handle PosixFileSystem::OpenForWrite(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? INVALID_HANDLE : fd;
}

long PosixFileSystem::Write(Handle handle, const char* data, std::size_t size) {
  ssize_t n;
  do {
    // Only a call interrupted before writing anything is repeated. A short write goes back to the
    // caller: if 8 of 20 bytes were taken, it must go on from data + 8.
    n = ::write(handle, data, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

bool PosixFileSystem::Sync(Handle handle) {
  return ::fsync(handle) == 0;
}

bool PosixFileSystem::Close(Handle handle) {
  // Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit
  // one that another thread has just opened.
  return ::close(handle) == 0;
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::Remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool PosixFileSystem::SyncDirectory(const std::string& path) {
  // An empty path means the current directory, as for a file name without a directory part.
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
