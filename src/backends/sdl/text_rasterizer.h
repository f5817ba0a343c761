#pragma once

#include <memory>
#include <string>

#include "backends/gl/text_bitmap_source.h"

namespace liftload {

class FontSet;

// Draws text into a bitmap with SDL_ttf: lines broken at "\n", each line cut into runs by font
// coverage and the runs put side by side on one baseline; lines placed under each other and
// aligned left, centre or right within the widest one.
class TextRasterizer : public TextBitmapSource {
 public:
  explicit TextRasterizer(FontSet& fonts) : fonts_(fonts) {}

  TextBitmap Rasterize(const std::string& text, int pixelSize, bool bold,
                       float horizontalFraction) override;

 private:
  struct Line;
  Line LayOut(const std::string& text, int pixelSize, bool bold);

  FontSet& fonts_;
};

}  // namespace liftload
