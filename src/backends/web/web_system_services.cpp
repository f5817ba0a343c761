#include "backends/web/web_system_services.h"

#include <emscripten.h>

namespace liftload {

WebSystemServices::WebSystemServices(std::shared_ptr<SystemServices> window)
    : window_(std::move(window)) {}

void WebSystemServices::SetClipboardText(const std::string& text) {
  // clang-format off
  EM_ASM(
      {
        const text = UTF8ToString($0);
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(text).catch(function(error) {
            console.warn("liftload: the clipboard refused the text:", error);
          });
        } else {
          console.warn("liftload: this browser has no clipboard for the page");
        }
      },
      text.c_str());
  // clang-format on
}

void WebSystemServices::OpenUrl(const std::string& url) {
  // Web and mail addresses only, as the browser's own parser reads them, in a new tab that
  // cannot reach back into the game's page.
  // clang-format off
  EM_ASM(
      {
        const text = UTF8ToString($0);
        let address = null;
        try {
          address = new URL(text);
        } catch (error) {
        }
        if (!address || !/^(https?|mailto):$/.test(address.protocol) ||
            Array.from(text).some(c => c.charCodeAt(0) <= 32 || c.charCodeAt(0) == 127)) {
          console.error("liftload: not opened (not a web address):", text);
          return;
        }
        window.open(address.href, "_blank", "noopener,noreferrer");
      },
      url.c_str());
  // clang-format on
}

void WebSystemServices::ShowNotice(const std::string& text) {
  window_->ShowNotice(text);
}

bool WebSystemServices::Share(const std::string& message) {
  // clang-format off
  return EM_ASM_INT(
             {
               if (!navigator.share)
                 return 0;
               navigator.share({text : UTF8ToString($0)}).catch(function(error) {
                 // The player closed the sheet, or the browser wants a tap first.
                 console.info("liftload: not shared:", error && error.name);
               });
               return 1;
             },
             message.c_str()) != 0;
  // clang-format on
}

}  // namespace liftload
