// The preferences' "Window" line on any text: what Decode accepts must come back from Encode
// to the same placement, and fitted to the displays it must lie whole on one of them.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/window_placement.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool LiesOn(const liftload::DesktopRect& r, const liftload::DesktopRect& display) {
  return r.x >= display.x && r.y >= display.y && r.x + r.width <= display.x + display.width &&
         r.y + r.height <= display.y + display.height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using liftload::WindowPlacement;
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::optional<WindowPlacement> placement = WindowPlacement::Decode(line);
  if (!placement) {
    return 0;
  }
  Check(WindowPlacement::Decode(placement->Encode()) == placement);
  // A wide display beside a small one, and one smaller than any window may be.
  const std::vector<std::vector<liftload::DesktopRect>> layouts = {
      {{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}}, {{-500, -500, 40, 30}}};
  for (const auto& displays : layouts) {
    const WindowPlacement fitted = placement->FitTo(displays);
    bool whole = false;
    for (const liftload::DesktopRect& display : displays) {
      whole = whole || LiesOn(fitted.rect, display);
    }
    Check(whole);
    Check(fitted.fullscreen == placement->fullscreen);
  }
  return 0;
}
