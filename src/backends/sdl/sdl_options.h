#pragma once

#include <optional>
#include <string>

#include "backends/sdl/window_placement.h"

namespace liftload {

// How the desktop window is opened.
struct SdlOptions {
  std::string title = "Lift Load";
  int windowWidth = 540;  // window points; a HiDPI screen gives more drawable pixels
  int windowHeight = 960;
  bool fullscreen = false;  // desktop-sized borderless fullscreen; F11 toggles
  bool vsync = true;
  int frameCap = 60;  // frames per second at most (0: no cap), so an idle menu rests
  // Multisampling: -1 picks 4x on a graphics card and none on a software rasteriser (Mesa's
  // llvmpipe pays for every sample: twice the frame time); 0 none. None when refused.
  int msaaSamples = -1;
  int reportFrames = 0;  // > 0: print a frame-time line after that many frames, then quit
  bool hidden = false;   // no visible window (benchmarks)
  // The last run's window: when set, the window opens at its place and size (and in full
  // screen if it was, or if fullscreen is set), moved onto a display that can show it whole.
  std::optional<WindowPlacement> remembered;
};

}  // namespace liftload
