#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace liftload {

class FontSet;

// Coverage of a block of text, one byte per pixel, rows top to bottom.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;

  std::uint8_t At(int x, int y) const {
    return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// Draws text into a bitmap with SDL_ttf: lines broken at "\n", each line cut into runs by font
// coverage and the runs put side by side on one baseline; lines placed under each other and
// aligned left, centre or right within the widest one.
class TextRasterizer {
 public:
  explicit TextRasterizer(FontSet& fonts) : fonts_(fonts) {}

  // horizontalFraction: 0 left, 0.5 centre, 1 right.
  TextBitmap Rasterize(const std::string& text, int pixelSize, bool bold, float horizontalFraction);

 private:
  struct Line;
  Line LayOut(const std::string& text, int pixelSize, bool bold);

  FontSet& fonts_;
};

}  // namespace liftload
