/*
 * Works out, from a size alone and with no stored state, which pixels of a window the game is
 * drawn in and how far a screen exceeds its 9:16 middle. The window's ratio is compared by
 * cross-multiplying whole numbers, so an exact 9:16 window takes neither branch.
 */
#include "platform/screen_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace liftload {

namespace {

int Scaled(long numerator, int denominator) {
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(numerator) / denominator)));
}

}  // namespace

ScreenShape::GameArea ScreenShape::GameAreaOf(glm::ivec2 window) {
  GameArea area;
  area.size = window;
  const long wide = static_cast<long>(window.y) * ASPECT_WIDTH;
  const long high = static_cast<long>(window.x) * ASPECT_HEIGHT;
  const long tallest = static_cast<long>(window.x) * TALLEST_HEIGHT;
  if (wide < high) {
    area.size.x = Scaled(wide, ASPECT_HEIGHT);
  } else if (wide > tallest) {
    area.size.y = Scaled(tallest, ASPECT_WIDTH);
  }
  // Within a pixel of the shape the whole window is the game's.
  if (std::abs(area.size.x - window.x) <= 1 && std::abs(area.size.y - window.y) <= 1) {
    area.size = window;
  }
  area.topLeft = (window - area.size) / 2;
  // GL counts y from the bottom, and halving drops an odd pixel: a 1000x3000 window gives height
  // 2667, 166 rows above and 167 below.
  area.glOrigin = {area.topLeft.x, window.y - area.size.y - area.topLeft.y};
  return area;
}

glm::vec2 ScreenShape::Framing(glm::vec2 screen) {
  if (screen.x * ASPECT_HEIGHT >= screen.y * ASPECT_WIDTH) {
    return screen;
  }
  return {screen.x, screen.x * ASPECT_HEIGHT / ASPECT_WIDTH};
}

float ScreenShape::Elongation(glm::vec2 screen) {
  if (screen.x <= 0.0f || screen.y <= 0.0f) {
    return 1.0f;
  }
  return std::max(1.0f, FRAMING_ASPECT * screen.y / screen.x);
}

}  // namespace liftload
