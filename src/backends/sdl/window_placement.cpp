/*
 * Saves a window's place as text, reads it back with checks, and fits it to the displays present.
 * Decode accepts the field order Encode writes, so the two must change together. FitTo works on a
 * copy and leaves the stored placement alone.
 */
#include "backends/sdl/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace liftload {

namespace {

constexpr int MAX_SIZE = 100000;

std::int64_t Overlap(const DesktopRect& a, const DesktopRect& b) {
  const std::int64_t wide =
      std::min<std::int64_t>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const std::int64_t high =
      std::min<std::int64_t>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Both sides must be positive, since two negative gaps would multiply to a positive area. The
  // product needs 64 bits: 100000 by 100000 is ten thousand million.
  return wide > 0 && high > 0 ? wide * high : 0;
}

}  // namespace

std::string WindowPlacement::Encode() const {
  std::ostringstream text;
  text << rect.x << ' ' << rect.y << ' ' << rect.width << ' ' << rect.height << ' '
       << (fullscreen ? 1 : 0);
  return text.str();
}

std::optional<WindowPlacement> WindowPlacement::Decode(const std::string& text) {
  std::istringstream in(text);
  WindowPlacement placement;
  int fullscreen = 0;
  if (!(in >> placement.rect.x >> placement.rect.y >> placement.rect.width >>
        placement.rect.height >> fullscreen)) {
    return std::nullopt;
  }
  // A sixth token rejects the line; trailing blanks do not.
  std::string rest;
  if (in >> rest) {
    return std::nullopt;
  }
  const auto sizeOk = [](int size) { return size >= MIN_SIZE && size <= MAX_SIZE; };
  if (!sizeOk(placement.rect.width) || !sizeOk(placement.rect.height) ||
      (fullscreen != 0 && fullscreen != 1) || placement.rect.x < -MAX_SIZE ||
      placement.rect.x > MAX_SIZE || placement.rect.y < -MAX_SIZE || placement.rect.y > MAX_SIZE) {
    return std::nullopt;
  }
  placement.fullscreen = fullscreen == 1;
  return placement;
}

WindowPlacement WindowPlacement::FitTo(const std::vector<DesktopRect>& displays) const {
  if (displays.empty()) {
    return *this;
  }
  const DesktopRect* best = &displays.front();
  std::int64_t bestOverlap = 0;
  for (const DesktopRect& display : displays) {
    const std::int64_t overlap = Overlap(rect, display);
    // Strictly greater, so on a tie the earlier display stays.
    if (overlap > bestOverlap) {
      bestOverlap = overlap;
      best = &display;
    }
  }
  WindowPlacement fitted = *this;
  DesktopRect& r = fitted.rect;
  // On a 1920 wide display, 2500 becomes 1920 and 40 becomes 64; a display only 50 wide gives 50.
  r.width = std::max(std::min(r.width, best->width), std::min(MIN_SIZE, best->width));
  r.height = std::max(std::min(r.height, best->height), std::min(MIN_SIZE, best->height));
  // Needs the size fitted first, or the upper bound could fall below the lower one. With a display
  // from 0 to 1920, a window 800 wide at 1800 moves to 1120.
  r.x = std::clamp(r.x, best->x, best->x + best->width - r.width);
  r.y = std::clamp(r.y, best->y, best->y + best->height - r.height);
  return fitted;
}

}  // namespace liftload
