/*
 * Counts a message's time down from Show and derives its opacity from what is left.
 */
#include "platform/render/notice_toast.h"

#include <algorithm>

namespace liftload {

void NoticeToast::Show(std::string text) {
  text_ = std::move(text);
  remaining_ = SHOW_SECONDS;
}

void NoticeToast::Advance(float deltaTime) {
  remaining_ = std::max(0.0f, remaining_ - std::max(deltaTime, 0.0f));
}

float NoticeToast::opacity() const {
  if (!visible()) {
    return 0.0f;
  }
  float fadeOut = remaining_ / FADE_SECONDS;
  // Rises in half the fade-out's time: 0.075 s after Show it gives 0.5.
  float fadeIn = (SHOW_SECONDS - remaining_) / (FADE_SECONDS * 0.5f);
  return std::clamp(std::min(fadeOut, fadeIn), 0.0f, 1.0f);
}

}  // namespace liftload
