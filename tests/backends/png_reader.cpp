/*
 * Decodes a PNG into RGBA8 through a static, PNG-only build of stb_image, and finds where two
 * decoded pictures differ most. A failed read gives an empty picture, so pixels may be looked up
 * only after a read that succeeded.
 */
#include "png_reader.h"

#include <algorithm>
#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace liftload::testing {

PngImage PngImage::Read(const std::string& path) {
  PngImage image;
  int channels = 0;
  // Asking for 4 makes stb deliver RGBA whatever the file holds; channels receives the file's own
  // count and is not used.
  stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (data == nullptr) {
    return {};
  }
  image.rgba.assign(
      data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  stbi_image_free(data);
  return image;
}

glm::vec4 PngImage::At(int x, int y) const {
  // Nothing checks the range, so x and y must lie inside the picture.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

LargestDifference PngImage::DifferenceFrom(const PngImage& other) const {
  LargestDifference largest;
  std::size_t count = std::min(rgba.size(), other.rgba.size());
  for (std::size_t i = 0; i < count; ++i) {
    int difference = std::abs(rgba[i] - other.rgba[i]);
    // Only a larger difference replaces the last, so the first of equals is reported.
    if (difference > largest.amount) {
      std::size_t pixel = i / 4;
      auto across = static_cast<std::size_t>(std::max(width, 1));
      // With width 3, byte 17 is pixel 4, at column 1 of row 1. The lower bound of 1 avoids
      // dividing by zero.
      largest = {difference, {static_cast<int>(pixel % across), static_cast<int>(pixel / across)}};
    }
  }
  return largest;
}

}  // namespace liftload::testing
