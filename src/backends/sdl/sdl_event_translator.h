#pragma once

#include <SDL2/SDL_events.h>

#include <glm/glm.hpp>
#include <optional>

#include "platform/device.h"

namespace liftload {

// Turns SDL's events into the engine's: one pointer stream in drawable pixels (origin
// top-left) from the left mouse button or the first finger, and the app notices. Knows no
// window, so it can be fed hand-made events.
//
// - Touch: only the finger that went down while no other was down is followed. SDL also
//   reports touches as mouse events (which == SDL_TOUCH_MOUSEID); those are dropped so that a
//   tap is not seen twice.
// - Minimising or losing focus says Paused once; restoring or regaining focus says Resumed
//   once. A press held when the app pauses is released where it was, so nothing stays pressed.
// - Closing the window says QuitRequested.
// - The keys the game knows become key presses (Shift noted); others, and any key with Ctrl,
//   Alt or the system key held, are left to the desktop.
class SdlEventTranslator {
 public:
  // Mouse positions come in window points; on a HiDPI screen the drawable has more pixels.
  void SetScale(const glm::vec2& pixelsPerPoint, const glm::vec2& drawableSize);

  // Adds what the event means to the frame's input. True if it was a quit request.
  bool Translate(const SDL_Event& event, FrameInput& input);

  // The game's key for an SDL key code; none for keys the game does not use.
  static std::optional<Key> KeyOf(SDL_Keycode code);

  bool pointerDown() const { return mouseDown_ || finger_.has_value(); }
  bool paused() const { return paused_; }

 private:
  void OnMouseButton(const SDL_MouseButtonEvent& button, bool down, FrameInput& input);
  void OnMouseMotion(const SDL_MouseMotionEvent& motion, FrameInput& input);
  void OnFinger(const SDL_TouchFingerEvent& finger, FrameInput& input);
  void OnKey(const SDL_KeyboardEvent& key, FrameInput& input);
  bool OnWindow(const SDL_WindowEvent& window, FrameInput& input);
  void SetPaused(bool paused, FrameInput& input);
  void Emit(PointerEvent::Type type, const glm::vec2& position, FrameInput& input);

  glm::vec2 pixelsPerPoint_{1.0f};
  glm::vec2 drawableSize_{1.0f};
  bool mouseDown_ = false;
  std::optional<SDL_FingerID> finger_;
  glm::vec2 lastPosition_{0.0f};
  bool paused_ = false;
};

}  // namespace liftload
