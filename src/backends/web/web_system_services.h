#pragma once

#include <memory>
#include <string>

#include "platform/system_services.h"

namespace liftload {

// The browser's system services: the Web Share API's share sheet where the browser has one,
// its clipboard, store pages opened in a new tab; notices are drawn by the window's services
// this wraps.
class WebSystemServices : public SystemServices {
 public:
  explicit WebSystemServices(std::shared_ptr<SystemServices> window);

  void SetClipboardText(const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  void ShowNotice(const std::string& text) override;
  bool Share(const std::string& message) override;

 private:
  std::shared_ptr<SystemServices> window_;
};

}  // namespace liftload
