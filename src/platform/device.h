#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/key_event.h"
#include "platform/pointer_event.h"

namespace liftload {

struct Frame;
class NoticeToast;

// What the device reports about the app itself rather than the pointer.
enum class AppEvent {
  Paused,          // minimised or lost focus
  Resumed,         // restored or regained focus
  QuitRequested,   // the window was closed
  SplashFinished,  // the start-up splash screen is over
};

// Everything the device hands the engine for one frame. Time is handed in, never read by the
// engine behind the device's back, so a headless run steps exactly as a script says.
struct FrameInput {
  float deltaTime = 1.0f / 60.0f;
  std::vector<PointerEvent> pointer;
  std::vector<KeyEvent> keys;
  std::vector<AppEvent> app;
};

// Screen rectangle in pixels (origin top-left).
struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// The small interface a front end implements: the headless device for tests and scripts, the
// SDL device for a real window. The engine never includes a backend.
class Device {
 public:
  virtual ~Device() = default;

  // Collects this frame's time and input. Returns false when the run should end.
  virtual bool BeginFrame(FrameInput& input) = 0;
  // Shows the frame the engine describes.
  virtual void Present(const Frame& frame) = 0;
  // Asked once a frame, before Present: false spares the engine describing a frame nobody
  // draws (the headless device's, unless a test asks it to keep them; a window's frame it
  // leaves out while all that moves is the scene's ambient life, see Engine::MotionIsAmbient).
  // Present is then handed an empty frame.
  virtual bool WantsFrame(bool onlyAmbientMotion) {
    (void)onlyAmbientMotion;
    return true;
  }

  virtual glm::ivec2 ScreenSize() const = 0;
  // The part of the screen not covered by notches or system bars: the whole screen, less the
  // simulated insets if any.
  virtual ScreenRect SafeArea() const {
    const glm::vec2 size = ScreenSize();
    glm::vec2 scale = size / INSET_REFERENCE;
    // A taller screen's canvas keeps the reference width: a notch is as high there.
    scale.y = scale.y > scale.x ? scale.x : scale.y;
    return {insets_.x * scale.x, insets_.y * scale.y, size.x - (insets_.x + insets_.z) * scale.x,
            size.y - (insets_.y + insets_.w) * scale.y};
  }
  // Makes a desktop window or a headless run report a phone's insets: left, top, right, bottom
  // in canvas units (pixels of a 1080 x 1920 screen), scaled to the real one.
  void SimulateInsets(const glm::vec4& leftTopRightBottom) { insets_ = leftTopRightBottom; }
  // Draws the frame and writes it as a PNG; false where the device cannot (headless).
  virtual bool Screenshot(const Frame& frame, const std::string& path) {
    (void)frame;
    (void)path;
    return false;
  }
  // The notice the device shows over the game now, drawn into the frame's UI; nullptr where it
  // shows none (the headless device records them instead).
  virtual const NoticeToast* notice() const { return nullptr; }

  // Automation: a script moves the pointer through the device, as a player's hand would, and
  // the events arrive with the next frame.
  virtual void InjectPointer(const PointerEvent& event) = 0;
  // Likewise a key press, as the player's keyboard gives it.
  virtual void InjectKey(const KeyEvent& event) = 0;
  // The next BeginFrame ends the run.
  virtual void RequestStop() = 0;
  // Seconds one frame advances the game while a script plays: a fixed step, so that a script
  // replays the same game frame for frame on any machine.
  virtual float step() const = 0;

 private:
  static constexpr glm::vec2 INSET_REFERENCE{1080.0f, 1920.0f};
  glm::vec4 insets_{0.0f};
};

}  // namespace liftload
