#include "backends/sdl/screenshot_folder.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/file_system.h"

namespace liftload {

namespace {

constexpr std::string_view PICTURES_KEY = "XDG_PICTURES_DIR";
constexpr std::string_view HOME_MARK = "$HOME";

// The file's own rules: KEY="value", one to a line, # for comments.
std::optional<std::string> QuotedValue(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view value = line.substr(equals + 1);
  if (value.size() < 2 || value.front() != '"' || value.find('"', 1) == std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(value.substr(1, value.find('"', 1) - 1));
}

// Read by the game's own rules for files: a FIFO or device in its place never holds up the
// start, and an absent or unreadable file names no folder.
std::string UserDirsText(const std::string& path) {
  return PosixFileSystem::ReadRegular(path, FileSystem::MAX_READ_BYTES).bytes.value_or("");
}

// The folder, made if need be; nullopt when it cannot be a folder of pictures.
std::optional<std::string> Usable(const std::string& folder) {
  if (folder.empty()) {
    return std::nullopt;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) {
    return std::nullopt;
  }
  return folder;
}

}  // namespace

std::optional<std::string> ScreenshotFolder::FromUserDirs(std::string_view text,
                                                          const std::string& home) {
  std::istringstream lines{std::string(text)};
  std::optional<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#' ||
        line.compare(start, PICTURES_KEY.size(), PICTURES_KEY) != 0) {
      continue;
    }
    const std::string_view rest = std::string_view(line).substr(start + PICTURES_KEY.size());
    if (rest.empty() || (rest.front() != '=' && rest.front() != ' ')) {
      continue;  // a longer key that only starts alike
    }
    std::optional<std::string> value = QuotedValue(rest);
    if (!value) {
      continue;
    }
    std::string path = *value;
    if (path.rfind(HOME_MARK, 0) == 0) {
      const std::string_view below = std::string_view(path).substr(HOME_MARK.size());
      if (below.empty() || below == "/" || home.empty()) {
        found.reset();  // the folder is switched off
        continue;
      }
      if (below.front() != '/') {
        continue;
      }
      path = home + std::string(below);
    } else if (path.empty() || path.front() != '/') {
      continue;  // neither under the home folder nor absolute: not a path the file may give
    }
    found = path;
  }
  return found;
}

std::string ScreenshotFolder::Find(const Environment& environment, const std::string& fallback) {
  if (std::optional<std::string> named = environment(PICTURES_KEY.data())) {
    if (std::optional<std::string> usable = Usable(*named)) {
      return *usable;
    }
  }
  const std::string home = environment("HOME").value_or("");
  std::string config = environment("XDG_CONFIG_HOME").value_or("");
  if (config.empty() && !home.empty()) {
    config = home + "/.config";
  }
  if (!config.empty()) {
    if (std::optional<std::string> named =
            FromUserDirs(UserDirsText(config + "/user-dirs.dirs"), home)) {
      if (std::optional<std::string> usable = Usable(*named)) {
        return *usable;
      }
    }
  }
  return fallback;
}

ScreenshotFolder::Environment ScreenshotFolder::ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
      return std::nullopt;
    }
    return std::string(value);
  };
}

std::string ScreenshotFolder::NextFile(const std::string& folder) {
  const std::filesystem::path base(folder.empty() ? std::string(".") : folder);
  for (int n = 1;; ++n) {
    const std::filesystem::path file = base / fmt::format("liftload-screenshot-{}.png", n);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
      return file.string();
    }
  }
}

}  // namespace liftload
