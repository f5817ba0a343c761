#pragma once

#include <string>

namespace liftload {

// Facts about the installed game that the device would report on a phone.
class AppInfo {
 public:
  // The version name shown to players and stored as "LastVersion".
  static std::string VersionName();
};

}  // namespace liftload
