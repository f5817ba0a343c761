#pragma once

#include <memory>
#include <string>

#include "platform/system_services.h"

namespace liftload {

class NoticeToast;

// The desktop's system services: SDL's clipboard, SDL's URL opener (the desktop's handler,
// started without a shell), and notices as a toast drawn over the game window.
class SdlSystemServices : public SystemServices {
 public:
  explicit SdlSystemServices(std::shared_ptr<NoticeToast> toast);

  void SetClipboardText(const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  void ShowNotice(const std::string& text) override;

  // Web and mail addresses only, without spaces or control characters: nothing else is handed
  // to the system's opener.
  static bool IsOpenableUrl(const std::string& url);

 private:
  std::shared_ptr<NoticeToast> toast_;
};

}  // namespace liftload
