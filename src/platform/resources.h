#pragma once

#include <optional>
#include <string>
#include <vector>

namespace liftload {

// Text resources that ship with the game ("en", "ja"), read from the assets directory.
class Resources {
 public:
  // The text of resource `name` (file "name", else "name.txt", in AssetsDir()), without a
  // leading UTF-8 byte-order mark. nullopt when it is missing or unreadable, and for a name that
  // is not a plain file name (a path separator or "..": resources never reach outside the
  // directory).
  static std::optional<std::string> LoadText(const std::string& name);

  // The first existing directory of SearchedDirs(). The source tree's path when none exists.
  static std::string AssetsDir();
  // Where the texts are looked for, in order: $LIFTLOAD_ASSETS; "assets" beside the executable
  // (the build tree puts a copy there); "../share/liftload" from the executable's directory (an
  // installed game, wherever its prefix was moved); the install prefix's share/liftload; the
  // source tree's assets (test programs, which have no copy beside them).
  static std::vector<std::string> SearchedDirs();
};

}  // namespace liftload
