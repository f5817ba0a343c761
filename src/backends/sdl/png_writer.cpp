/*
 * Checks that an RGBA8 buffer fits its stated size before stb encodes it, and mirrors the rows of
 * such a buffer in place.
 */
#include "backends/sdl/png_writer.h"

#include <algorithm>

// The one place stb's writer is compiled; its own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace liftload {

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
  // stb is not told the buffer's length, so the size must match exactly: a 2x3 picture needs 24
  // bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return false;
  }
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

void PngWriter::FlipRows(std::vector<std::uint8_t>& rgba, int width, int height) {
  const size_t stride = static_cast<size_t>(width) * 4;
  // A buffer too short for the stated size is left untouched, as the swaps would run past its end.
  if (rgba.size() < stride * static_cast<size_t>(height)) {
    return;
  }
  // Works inward from both ends: of 5 rows, 0 and 4 trade places, then 1 and 3, and row 2 stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(stride * top),
                     rgba.begin() + static_cast<std::ptrdiff_t>(stride * (top + 1)),
                     rgba.begin() + static_cast<std::ptrdiff_t>(stride * bottom));
  }
}

}  // namespace liftload
