/*
 * Reduces SDL's mouse, touch, key and window events to the engine's input for one frame. Translate
 * sends each event to a handler, which appends to the caller's FrameInput. Mouse and finger share
 * one pointer: mouseDown_ and finger_ are never both set, since each press is refused while the
 * other is held. Pointer events go through Emit, which remembers the position so that SetPaused
 * can release a held press there. State lasts between frames, so one translator has to see the
 * whole run of events.
 */
#include "backends/sdl/sdl_event_translator.h"

#include <SDL2/SDL_touch.h>

namespace liftload {

// Both values are needed, since the mouse comes in points and fingers in fractions. With 2 pixels
// per point a click at (100, 50) becomes (200, 100). Until this is called both scales are 1, which
// leaves finger positions between 0 and 1.
void SdlEventTranslator::SetScale(const glm::vec2& pixelsPerPoint, const glm::vec2& drawableSize) {
  pixelsPerPoint_ = pixelsPerPoint;
  drawableSize_ = drawableSize;
}

bool SdlEventTranslator::Translate(const SDL_Event& event, FrameInput& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      OnMouseButton(event.button, true, input);
      return false;
    case SDL_MOUSEBUTTONUP:
      OnMouseButton(event.button, false, input);
      return false;
    case SDL_MOUSEMOTION:
      OnMouseMotion(event.motion, input);
      return false;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      OnFinger(event.tfinger, input);
      return false;
    // There is no case for SDL_KEYUP: the engine gets key presses, not releases.
    case SDL_KEYDOWN:
      OnKey(event.key, input);
      return false;
    case SDL_WINDOWEVENT:
      return OnWindow(event.window, input);
    case SDL_QUIT:
      input.app.push_back(AppEvent::QuitRequested);
      return true;
    default:
      return false;
  }
}

std::optional<Key> SdlEventTranslator::KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a phone's back button
      return Key::Escape;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_h:
      return Key::H;
    default:
      break;
  }
  // Relies on Key listing Digit0 to Digit9 in a row: SDLK_7 is 7 past SDLK_0 and gives Digit0 + 7.
  if (code >= SDLK_0 && code <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  }
  // SDL numbers the keypad 1 to 9 and then 0, so the offset counts from Digit1 (KP_3 gives Digit1
  // + 2) and KP_0 needs its own test below.
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
  }
  if (code == SDLK_KP_0) {
    return Key::Digit0;
  }
  return std::nullopt;
}

void SdlEventTranslator::OnKey(const SDL_KeyboardEvent& key, FrameInput& input) {
  std::optional<Key> known = KeyOf(key.keysym.sym);
  if (!known) {
    return;
  }
  // Only moving the focus repeats while the key is held; a held Enter or Esc presses once.
  const bool repeats = *known == Key::Tab || *known == Key::Left || *known == Key::Right ||
                       *known == Key::Up || *known == Key::Down;
  if (key.repeat != 0 && !repeats) {
    return;
  }
  // With Ctrl or Alt held the key belongs to the desktop, not to the game.
  if ((key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) {
    return;
  }
  // Shift does not block a key but travels with it, so Shift+Tab can be told from Tab.
  input.keys.push_back({*known, (key.keysym.mod & KMOD_SHIFT) != 0});
}

void SdlEventTranslator::OnMouseButton(const SDL_MouseButtonEvent& button, bool down,
                                       FrameInput& input) {
  // While a finger is followed the mouse is ignored, which keeps two presses from mixing in the
  // one stream.
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT ||
      finger_.has_value()) {
    return;
  }
  glm::vec2 position = glm::vec2(button.x, button.y) * pixelsPerPoint_;
  // Down and Up are kept in pairs. An Up with no Down on record is dropped, as happens when
  // SetPaused has already released the button.
  if (down && !mouseDown_) {
    mouseDown_ = true;
    Emit(PointerEvent::Type::Down, position, input);
  } else if (!down && mouseDown_) {
    mouseDown_ = false;
    Emit(PointerEvent::Type::Up, position, input);
  }
}

void SdlEventTranslator::OnMouseMotion(const SDL_MouseMotionEvent& motion, FrameInput& input) {
  // Moves count only during a press, so hovering sends nothing. No finger test is needed:
  // mouseDown_ already rules one out.
  if (motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
    return;
  }
  Emit(PointerEvent::Type::Move, glm::vec2(motion.x, motion.y) * pixelsPerPoint_, input);
}

void SdlEventTranslator::OnFinger(const SDL_TouchFingerEvent& finger, FrameInput& input) {
  // Finger positions are fractions of the window, so they map straight to drawable pixels.
  glm::vec2 position = glm::vec2(finger.x, finger.y) * drawableSize_;
  if (finger.type == SDL_FINGERDOWN) {
    // A finger at (0.5, 0.25) of a 1080 by 1920 drawable lands at (540, 480), but a second finger,
    // or one during a mouse press, is not taken up.
    if (finger_.has_value() || mouseDown_) {
      return;
    }
    finger_ = finger.fingerId;
    Emit(PointerEvent::Type::Down, position, input);
    return;
  }
  // Keeps other fingers from moving or ending the followed press. One still resting when the
  // followed finger lifts does not take over; it has to go down anew.
  if (!finger_.has_value() || *finger_ != finger.fingerId) {
    return;
  }
  if (finger.type == SDL_FINGERMOTION) {
    Emit(PointerEvent::Type::Move, position, input);
  } else {
    finger_.reset();
    Emit(PointerEvent::Type::Up, position, input);
  }
}

// True only for a close, which Translate passes on as a quit request.
bool SdlEventTranslator::OnWindow(const SDL_WindowEvent& window, FrameInput& input) {
  switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetPaused(true, input);
      return false;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetPaused(false, input);
      return false;
    case SDL_WINDOWEVENT_CLOSE:
      input.app.push_back(AppEvent::QuitRequested);
      return true;
    default:
      return false;
  }
}

void SdlEventTranslator::SetPaused(bool paused, FrameInput& input) {
  // Minimising often brings a focus loss as well; the second of the two changes nothing and is
  // dropped here.
  if (paused == paused_) {
    return;
  }
  paused_ = paused;
  // A window event has no position, so the last one emitted serves. Clearing both flags also means
  // that the real release, if it arrives later, is ignored and the engine sees one Up.
  if (paused && pointerDown()) {
    mouseDown_ = false;
    finger_.reset();
    Emit(PointerEvent::Type::Up, lastPosition_, input);
  }
  input.app.push_back(paused ? AppEvent::Paused : AppEvent::Resumed);
}

void SdlEventTranslator::Emit(PointerEvent::Type type, const glm::vec2& position,
                              FrameInput& input) {
  // Kept for every type, Up included, so SetPaused finds the latest point of a drag and not where
  // it began.
  lastPosition_ = position;
  input.pointer.push_back({type, position});
}

}  // namespace liftload
