#pragma once

#include <memory>
#include <string>

namespace liftload {

// What the game asks of the operating system around it: the desktop puts text on the clipboard
// and opens addresses in the browser; a phone would hand them to its share sheet and store app.
// No call reports a result: the game carries on whatever the system does.
class SystemServices {
 public:
  virtual ~SystemServices() = default;

  virtual void SetClipboardText(const std::string& text) = 0;
  // Opens a web address with the system's handler (never through a shell).
  virtual void OpenUrl(const std::string& url) = 0;
  // A short message shown to the player for a moment, e.g. that something was copied.
  virtual void ShowNotice(const std::string& text) = 0;
  // Hands a message to the system's share sheet; false where there is none (the caller then
  // copies it to the clipboard instead).
  virtual bool Share(const std::string& message) {
    (void)message;
    return false;
  }

  // The services of the process; ones that do nothing until a backend sets its own. nullptr
  // restores those.
  static void Set(std::shared_ptr<SystemServices> services);
  static SystemServices& Get();
};

}  // namespace liftload
