/*
 * Holds the process's one services object in a function-local static made on first use; a null
 * setting becomes a do-nothing object, so there is one to call even before a backend exists.
 */
#include "platform/system_services.h"

namespace liftload {

namespace {

class NoSystemServices : public SystemServices {
 public:
  void SetClipboardText(const std::string&) override {}
  void OpenUrl(const std::string&) override {}
  void ShowNotice(const std::string&) override {}
};

std::shared_ptr<SystemServices>& Current() {
  static std::shared_ptr<SystemServices> services = std::make_shared<NoSystemServices>();
  return services;
}

}  // namespace

void SystemServices::Set(std::shared_ptr<SystemServices> services) {
  Current() = services ? std::move(services) : std::make_shared<NoSystemServices>();
}

SystemServices& SystemServices::Get() {
  // The reference lasts only until the next Set, so fetch it for each use.
  return *Current();
}

}  // namespace liftload
