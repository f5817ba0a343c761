#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace liftload {

// Coverage of a block of text, one byte per pixel, rows top to bottom.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;

  std::uint8_t At(int x, int y) const {
    return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// Where the UI renderer gets the pixels of its texts: the window's backend rasterises them
// with the fonts it has (SDL_ttf on the desktop); the renderer only uploads and draws them.
class TextBitmapSource {
 public:
  virtual ~TextBitmapSource() = default;
  // Lines broken at "\n", aligned within the widest: horizontalFraction 0 left, 0.5 centre,
  // 1 right. An empty bitmap for a text with no pixels.
  virtual TextBitmap Rasterize(const std::string& text, int pixelSize, bool bold,
                               float horizontalFraction) = 0;
};

}  // namespace liftload
