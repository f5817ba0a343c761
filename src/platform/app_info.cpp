/*
 * Returns the LIFTLOAD_VERSION build constant as a new string.
 */
#include "platform/app_info.h"

namespace liftload {

std::string AppInfo::VersionName() {
  return LIFTLOAD_VERSION;
}

}  // namespace liftload
