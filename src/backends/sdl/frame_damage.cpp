/*
 * Collects the areas to redraw in a tile mask until Seal turns them into rectangles; additions
 * after that are ignored. When the window does not keep its last frame, the whole of it counts as
 * damaged and additions skip the mask.
 */
#include "backends/sdl/frame_damage.h"

namespace liftload {

FrameDamage::FrameDamage(glm::ivec2 drawableSize, bool windowKeepsLastFrame)
    : size_(drawableSize), mask_(drawableSize, TILE), whole_(!windowKeepsLastFrame) {}

void FrameDamage::Add(const Rect& rect) {
  if (!sealed_ && !whole_) {
    mask_.Add(rect);
  }
}

void FrameDamage::AddBox(const Bounds& box, const glm::mat4& viewProjection) {
  if (!sealed_ && !whole_) {
    mask_.AddBox(box, viewProjection);
  }
}

void FrameDamage::AddRects(const std::vector<Rect>& rects) {
  for (const Rect& rect : rects) {
    Add(rect);
  }
}

void FrameDamage::Seal() {
  if (sealed_) {
    return;
  }
  sealed_ = true;
  if (!whole_) {
    rects_ = mask_.Rects();
  }
}

float FrameDamage::drawnFraction() const {
  if (whole_) {
    return 1.0f;
  }
  // z and w are width and height: one 50x50 rectangle in a 100x100 window gives 0.25.
  double area = 0.0;
  for (const Rect& rect : rects_) {
    area += static_cast<double>(rect.z) * static_cast<double>(rect.w);
  }
  double window = static_cast<double>(size_.x) * static_cast<double>(size_.y);
  return window > 0.0 ? static_cast<float>(area / window) : 1.0f;
}

}  // namespace liftload
