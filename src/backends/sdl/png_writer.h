#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace liftload {

// Writes RGBA8 pixels as a PNG file (stb's image writer).
class PngWriter {
 public:
  // Rows top to bottom, width * height * 4 bytes. False when the pixels do not match the size
  // or the file cannot be written.
  static bool Write(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba);
  // OpenGL reads rows bottom to top; this turns them the other way in place.
  static void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height);
};

}  // namespace liftload
