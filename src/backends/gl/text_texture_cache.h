#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <tuple>

#include "backends/gl/gl_object.h"
#include "backends/gl/text_bitmap_source.h"

namespace liftload {

// A block of text uploaded as a one-channel texture, drawn 1:1 onto screen pixels.
struct TextTexture {
  GlObject texture;
  glm::ivec2 size{0};
  std::int64_t lastUsedFrame = 0;
  // Never the same for two textures of the cache, unlike a GL name, which a freed texture
  // hands on: what was drawn from it is known again by this.
  std::uint64_t serial = 0;
};

// Keeps the textures of the texts drawn lately, keyed by text, pixel size, weight and line
// alignment, so that a label is rasterised once and not every frame. Textures not drawn for a
// while are freed (labels that count up, sizes left behind by a resize).
class TextTextureCache {
 public:
  static constexpr std::int64_t KEEP_FRAMES = 180;

  explicit TextTextureCache(TextBitmapSource& source) : source_(source) {}

  // nullptr for a text with no pixels (empty, or blanks only).
  const TextTexture* Get(const std::string& text, int pixelSize, bool bold,
                         float horizontalFraction);
  // Ends a frame: frees what was not used for KEEP_FRAMES frames.
  void EndFrame();
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  using Key = std::tuple<std::string, int, bool, int>;
  static TextTexture Upload(const TextBitmap& bitmap);

  TextBitmapSource& source_;
  std::map<Key, TextTexture> entries_;
  std::int64_t frame_ = 0;
  std::uint64_t lastSerial_ = 0;
};

}  // namespace liftload
