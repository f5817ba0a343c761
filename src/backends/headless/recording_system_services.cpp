/*
 * Appends every request to one list in call order, and keeps the latest copied text apart so that
 * it can be read back.
 */
#include "backends/headless/recording_system_services.h"

namespace liftload {

void RecordingSystemServices::SetClipboardText(const std::string& text) {
  requests_.push_back({Kind::CLIPBOARD, text});
  clipboard_ = text;
}

void RecordingSystemServices::OpenUrl(const std::string& url) {
  requests_.push_back({Kind::OPEN_URL, url});
}

void RecordingSystemServices::ShowNotice(const std::string& text) {
  requests_.push_back({Kind::NOTICE, text});
}

}  // namespace liftload
