#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_event_translator.h"
#include "backends/sdl/sdl_handles.h"
#include "backends/sdl/sdl_options.h"
#include "backends/sdl/window_placement.h"
#include "platform/device.h"
#include "platform/screen_shape.h"

namespace liftload {

// The desktop window and its input: an SDL2 window with an OpenGL 3.3 core context, its events
// turned into the engine's input (pointer in the game's drawable pixels), F11 for full screen,
// F12 asking for a screenshot, and what happened to the window that spoils the picture it
// holds (a resize, an expose, being made an icon).
class SdlWindow {
 public:
  // The part of the window the game is drawn in, in drawable pixels (ScreenShape's rule).
  using GameArea = ScreenShape::GameArea;
  static GameArea GameAreaOf(glm::ivec2 drawable);

  // nullptr with a one-line reason when no window can be opened (no display, no OpenGL 3.3).
  // The context is current on return.
  static std::unique_ptr<SdlWindow> Open(const SdlOptions& options, std::string& whyNot);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The usable part of every display (without panels and docks), in window points.
  static std::vector<DesktopRect> Displays();

  // Takes the window's events into input; true when the player closed the window.
  bool PollEvents(FrameInput& input);
  // Whether F12 was pressed since the last call.
  bool TakeScreenshotRequest();
  void RequestScreenshot() { screenshotRequested_ = true; }
  bool screenshotRequested() const { return screenshotRequested_; }

  glm::ivec2 DrawableSize() const;
  GameArea gameArea() const { return GameAreaOf(DrawableSize()); }
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  WindowPlacement placement() const { return {windowed_, fullscreen_}; }
  // The window is an icon: nothing of it shows.
  bool iconified() const { return iconified_; }
  // Nothing since the last picture drawn spoiled what the window holds.
  bool holdsLastPicture() const { return holdsLastPicture_; }
  void NoteDrawn() { holdsLastPicture_ = true; }
  void Swap();
  // The swap waits for the display (vsync) or not.
  static void SetSwapWaits(bool waits);

 private:
  SdlWindow(SdlWindowPtr window, GlContextPtr context, const SdlOptions& options);

  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleWindowEvent(Uint8 windowEvent);
  void NoteIconified(Uint8 windowEvent);
  void RememberWindowedRect();
  void UpdateScale();

  SdlWindowPtr window_;
  GlContextPtr context_;
  SdlEventTranslator translator_;
  bool fullscreen_ = false;
  DesktopRect windowed_;
  bool screenshotRequested_ = false;
  bool iconified_ = false;
  bool holdsLastPicture_ = false;
};

}  // namespace liftload
