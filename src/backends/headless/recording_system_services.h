#pragma once

#include <string>
#include <vector>

#include "platform/system_services.h"

namespace liftload {

// The headless system: keeps what the game asked for, in order, for tests and scripts.
class RecordingSystemServices : public SystemServices {
 public:
  enum class Kind { CLIPBOARD, OPEN_URL, NOTICE };

  struct Request {
    Kind kind;
    std::string text;  // the clipboard text, the address or the notice
    bool operator==(const Request&) const = default;
  };

  void SetClipboardText(const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  void ShowNotice(const std::string& text) override;

  const std::vector<Request>& requests() const { return requests_; }
  // What the clipboard holds now ("" before anything was copied).
  const std::string& clipboard() const { return clipboard_; }

 private:
  std::vector<Request> requests_;
  std::string clipboard_;
};

}  // namespace liftload
