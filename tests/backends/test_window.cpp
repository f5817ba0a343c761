#include "test_window.h"

#include <SDL.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace liftload::testing {

TestWindow::TestWindow(int width, int height) {
#ifdef __SANITIZE_ADDRESS__
  __lsan_disable();
#endif
  if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  SdlOptions options;
  options.windowWidth = width;
  options.windowHeight = height;
  options.frameCap = 0;
  options.vsync = false;
  options.msaaSamples = 0;
  device_ = SdlDevice::Create(options, whyNot_);
}

TestWindow::~TestWindow() {
  device_.reset();
#ifdef __SANITIZE_ADDRESS__
  __lsan_enable();
#endif
}

}  // namespace liftload::testing
