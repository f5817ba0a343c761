#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace liftload::testing {

// Where two pictures of one size differ most: by how much in one channel (0..255), at which
// pixel (from the top left).
struct LargestDifference {
  int amount = 0;
  glm::ivec2 pixel{0};
};

// A PNG read back for checks (stb's image reader), RGBA8, rows top to bottom.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  static PngImage Read(const std::string& path);
  bool empty() const { return rgba.empty(); }
  // Colour at a pixel, 0..1 per channel.
  glm::vec4 At(int x, int y) const;
  // Against a picture of the same size.
  LargestDifference DifferenceFrom(const PngImage& other) const;
};

}  // namespace liftload::testing
