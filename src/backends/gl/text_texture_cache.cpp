/*
 * Rasterises and uploads a text the first time it is asked for and hands the same texture back
 * afterwards. Each request stamps its entry with the current frame; ending a frame advances that
 * counter and erases entries left unstamped too long. Returned pointers survive later insertions,
 * as map nodes stay put, but not the erasure of their entry.
 */
#include "backends/gl/text_texture_cache.h"

#include <cmath>

namespace liftload {

const TextTexture* TextTextureCache::Get(const std::string& text, int pixelSize, bool bold,
                                         float horizontalFraction) {
  // Alignments 0, 0.5 and 1 become 0, 1 and 2, so keys compare whole numbers.
  Key key{text, pixelSize, bold, static_cast<int>(std::lround(horizontalFraction * 2.0f))};
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    TextBitmap bitmap = source_.Rasterize(text, pixelSize, bold, horizontalFraction);
    found = entries_.emplace(std::move(key), Upload(bitmap)).first;
    found->second.serial = ++lastSerial_;
  }
  found->second.lastUsedFrame = frame_;
  // A text without pixels keeps its entry too, which spares rasterising it again.
  return found->second.texture ? &found->second : nullptr;
}

void TextTextureCache::EndFrame() {
  ++frame_;
  std::erase_if(entries_, [this](const auto& entry) {
    return frame_ - entry.second.lastUsedFrame > KEEP_FRAMES;
  });
}

TextTexture TextTextureCache::Upload(const TextBitmap& bitmap) {
  TextTexture texture;
  if (bitmap.width <= 0 || bitmap.height <= 0) {
    return texture;
  }
  texture.texture = GlObject::Texture();
  texture.size = {bitmap.width, bitmap.height};
  glBindTexture(GL_TEXTURE_2D, texture.texture.id());
  // Rows are tightly packed; under GL's default alignment of 4, a row 5 wide would be read as 8
  // bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.width, bitmap.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               bitmap.alpha.data());
  // Drawn 1:1 on whole pixels, linear sampling reads each texel as it is; it only smooths text
  // that a scale animation grows or shrinks.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace liftload
