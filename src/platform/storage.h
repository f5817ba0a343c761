#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace liftload {

// The app's files: its internal files directory (always there), an external files directory
// (may be unavailable), and safe whole-file operations. Every call goes through one FileSystem,
// the POSIX one unless a test sets another. Nothing throws; failures come back as results.
class Storage {
 public:
  // Sets both directories and creates the internal one (with its parents) when missing.
  // externalDir may be empty: external storage is then unavailable.
  static void Configure(std::string internalDir, std::string externalDir);
  static const std::string& InternalDir();
  // Empty when external storage is unavailable.
  static const std::string& ExternalDir();

  static bool Exists(const std::string& path);
  // The whole file; nullopt when it is absent or cannot be read.
  static std::optional<std::string> Read(const std::string& path);
  // The whole file, or why there is none (absent, not a regular file, too large, failed).
  static FileSystem::ReadResult ReadOrWhy(const std::string& path);
  // Replaces path with bytes so that a crash at any moment leaves either the old file or the new
  // one: writes path + ".new" (looping on short writes), syncs and closes it, renames it over
  // path, then syncs the directory. On a failure before the rename the temporary file is removed,
  // the old file is left as it was, and the result is false. A failure to sync the directory
  // after the rename also gives false (the new content is in place but may not survive a crash).
  static bool WriteAtomic(const std::string& path, const std::string& bytes);
  // Removes the file; true when it was removed.
  static bool Delete(const std::string& path);
  // Renames a damaged file to a free name beside it, never deleting anything: the first free
  // path + ".damaged-N" (N = 1 to 999), else one made of the time, path + ".damaged-T-K".
  // Returns the new path; nullopt when no free name was found or the rename failed.
  static std::optional<std::string> MoveAside(const std::string& path);
  // Writes bytes (what was read from path) atomically to a free aside name as MoveAside picks
  // it, leaving path itself in place; returns the new path, nullopt when it could not.
  static std::optional<std::string> CopyAside(const std::string& path, const std::string& bytes);

  // The file layer every operation uses; nullptr restores the POSIX one.
  static void SetFileSystem(std::shared_ptr<FileSystem> fileSystem);
  static FileSystem& GetFileSystem();

  // Suffix of the temporary file of WriteAtomic.
  static constexpr const char* TEMP_SUFFIX = ".new";
  // Infix of the names MoveAside gives.
  static constexpr const char* DAMAGED_INFIX = ".damaged-";

 private:
  static std::optional<std::string> FreeAsideName(const std::string& path);
};

}  // namespace liftload
