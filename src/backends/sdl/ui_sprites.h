#pragma once

#include <string_view>

namespace liftload {

// What one UI quad draws; the UI fragment shader branches on it. The values are shared with
// the shader source, so they are fixed.
enum class UiShape {
  RoundedRect = 0,
  Text = 1,
  Shadow = 2,
  Coin = 10,
  Pause = 11,
  Bulb = 12,
  Speaker = 13,
  SpeakerOff = 14,
  Lock = 15,
  Star = 16,
  ArrowLeft = 17,
  ArrowRight = 18,
  Check = 19,
  Close = 20,
  Circle = 21,
  Play = 22,
};

// The pictures Image::sprite can name, drawn in code. Names are matched ignoring case, "_",
// "-", blanks and an "icon" prefix ("Icon_Coin", "coin", "arrow-left" ...). An unknown or empty
// name is a plain rounded rectangle in the image's colour. Coins, stars and bulbs have colours
// of their own, tinted by the image colour; the other pictures are drawn in the image colour,
// as glyphs on buttons are.
class UiSprites {
 public:
  static UiShape ShapeFor(std::string_view sprite);
  // Pictures are drawn in a square, the largest that fits the rectangle.
  static bool IsPicture(UiShape shape) { return static_cast<int>(shape) >= 10; }
};

}  // namespace liftload
