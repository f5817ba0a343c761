#pragma once

#include <string>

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
};

}  // namespace liftload
