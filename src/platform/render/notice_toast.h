#pragma once

#include <string>

namespace liftload {

// The notice shown to the player now: a short message over the UI for a moment ("Copied"), then
// faded out. The device that shows notices keeps one and advances it with its frames' time, so
// it follows the game's clock; the frame builder draws it into the frame's UI, over the rest.
class NoticeToast {
 public:
  static constexpr float SHOW_SECONDS = 2.0f;
  static constexpr float FADE_SECONDS = 0.3f;

  // Replaces a message still on screen.
  void Show(std::string text);
  void Advance(float deltaTime);

  bool visible() const { return remaining_ > 0.0f && !text_.empty(); }
  const std::string& text() const { return text_; }
  // 1 while shown, falling to 0 over the last FADE_SECONDS (and rising over the first).
  float opacity() const;

 private:
  std::string text_;
  float remaining_ = 0.0f;
};

}  // namespace liftload
