#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace liftload::testing {

// A PNG read back for checks (stb's image reader), RGBA8, rows top to bottom.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  static PngImage Read(const std::string& path);
  bool empty() const { return rgba.empty(); }
  // Colour at a pixel, 0..1 per channel.
  glm::vec4 At(int x, int y) const;
};

}  // namespace liftload::testing
