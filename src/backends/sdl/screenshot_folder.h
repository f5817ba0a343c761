#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace liftload {

// Where F12 puts its pictures: the player's pictures folder, as the desktop names it
// (XDG_PICTURES_DIR in the environment, else in the user-dirs file of freedesktop.org's
// xdg-user-dirs), else the game's data folder. Never the folder the game was started from.
class ScreenshotFolder {
 public:
  // The value of an environment variable; nullopt when it is not set.
  using Environment = std::function<std::optional<std::string>(const char* name)>;

  // The folder for screenshots, made if it is missing; fallback when no pictures folder is
  // named or it cannot be made.
  static std::string Find(const Environment& environment, const std::string& fallback);
  // The process's own environment.
  static Environment ProcessEnvironment();

  // The pictures folder a user-dirs file names: its XDG_PICTURES_DIR line, a quoted path that
  // starts with $HOME/ (home put in) or /. nullopt without one, or for $HOME itself (which the
  // file uses to say the folder is not wanted).
  static std::optional<std::string> FromUserDirs(std::string_view text, const std::string& home);

  // The first name "liftload-screenshot-N.png" not taken yet in the folder.
  static std::string NextFile(const std::string& folder);
};

}  // namespace liftload
