/*
 * Finds the assets directory by trying candidates in a fixed order, and reads named texts from it.
 * The candidates are gathered afresh on each call, so a changed environment variable or a new
 * directory counts from the next load. A load settles on one directory first: a text missing there
 * is not looked for in the later candidates.
 */
#include "platform/resources.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace liftload {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool IsDirectory(const std::filesystem::path& path) {
  std::error_code error;
  // With the error code, a path that cannot be examined gives false instead of throwing.
  return std::filesystem::is_directory(path, error);
}

std::vector<std::filesystem::path> CandidateDirs() {
  std::vector<std::filesystem::path> candidates;
  // A variable set to the empty string counts as unset.
  if (const char* fromEnvironment = std::getenv("LIFTLOAD_ASSETS");
      fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
    candidates.emplace_back(fromEnvironment);
  }
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path executableDir = executable.parent_path();
    candidates.push_back(executableDir / "assets");
    candidates.push_back(executableDir / ".." / "share" / "liftload");
  }
  candidates.emplace_back(LIFTLOAD_INSTALLED_ASSETS);
  candidates.emplace_back(LIFTLOAD_SOURCE_ASSETS);
  return candidates;
}

bool IsPlainName(const std::string& name) {
  // A NUL would end the path early once it is passed on as a C string.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// A text resource is a regular file of at most FileSystem::MAX_READ_BYTES.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  return PosixFileSystem::ReadRegular(path.string(), FileSystem::MAX_READ_BYTES).bytes;
}

}  // namespace

std::string Resources::AssetsDir() {
  for (const std::filesystem::path& candidate : CandidateDirs()) {
    if (IsDirectory(candidate)) {
      return candidate.lexically_normal().string();
    }
  }
  // Returned without a check that it exists; loads from it then give nullopt.
  return LIFTLOAD_SOURCE_ASSETS;
}

std::vector<std::string> Resources::SearchedDirs() {
  std::vector<std::string> dirs;
  for (const std::filesystem::path& candidate : CandidateDirs()) {
    dirs.push_back(candidate.lexically_normal().string());
  }
  return dirs;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  if (!IsPlainName(name)) {
    return std::nullopt;
  }
  const std::filesystem::path dir = AssetsDir();
  std::optional<std::string> text = ReadWholeFile(dir / name);
  // For "en", the file "en" wins over "en.txt" when both can be read.
  if (!text) {
    text = ReadWholeFile(dir / (name + ".txt"));
  }
  if (text && std::string_view(*text).starts_with(UTF8_BOM)) {
    text->erase(0, UTF8_BOM.size());
  }
  return text;
}

}  // namespace liftload
