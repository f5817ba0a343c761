/*
 * Gathers changed areas as tiles in a mask, then hands them out as rectangles to draw in. Marks
 * count only before Seal and while the frame is not whole. The scene queries start from the sealed
 * rectangles, or from the mask combined with another one, and cut away the areas given to
 * HideScene. A whole frame leaves rects_ empty, which looks the same as nothing changed, so
 * whole() has to be asked first.
 */
#include "backends/gl/frame_damage.h"

#include <algorithm>

namespace liftload {

FrameDamage::FrameDamage(glm::ivec2 drawableSize, bool windowKeepsLastFrame, glm::ivec2 origin)
    : size_(drawableSize),
      origin_(origin),
      mask_(drawableSize, TILE),
      whole_(!windowKeepsLastFrame) {}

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
  // The renderer may seal the same frame more than once; the first call wins, so rectangles
  // already drawn in cannot change.
  if (sealed_) {
    return;
  }
  sealed_ = true;
  if (!whole_) {
    rects_ = mask_.Rects();
  }
}

std::vector<FrameDamage::Rect> FrameDamage::SceneRects() const {
  return WithoutHidden(rects_);
}

std::vector<FrameDamage::Rect> FrameDamage::SceneRectsWhere(const TileMask& tiles) const {
  return WithoutHidden(mask_.Intersection(tiles).Rects());
}

std::vector<FrameDamage::Rect> FrameDamage::SceneRectsElsewhere(const TileMask& tiles) const {
  return WithoutHidden(mask_.Difference(tiles).Rects());
}

std::vector<FrameDamage::Rect> FrameDamage::HiddenRectsWhere(const TileMask& tiles) const {
  std::vector<Rect> under;
  for (const Rect& rect : mask_.Intersection(tiles).Rects()) {
    for (const Rect& hole : hidden_) {
      int x0 = std::max(rect.x, hole.x);
      int y0 = std::max(rect.y, hole.y);
      int x1 = std::min(rect.x + rect.z, hole.x + hole.z);
      int y1 = std::min(rect.y + rect.w, hole.y + hole.w);
      // Rectangles that only touch give x1 == x0 or y1 == y0 and count as apart.
      if (x1 > x0 && y1 > y0) {
        under.push_back({x0, y0, x1 - x0, y1 - y0});
      }
    }
  }
  return under;
}

// Each hole cuts the pieces left by the one before, so holes may overlap. A rectangle {0, 0, 64,
// 64} with hole {16, 16, 32, 32} becomes {0, 0, 64, 16}, {0, 48, 64, 16}, {0, 16, 16, 32} and {48,
// 16, 16, 32}.
std::vector<FrameDamage::Rect> FrameDamage::WithoutHidden(std::vector<Rect> kept) const {
  for (const Rect& hole : hidden_) {
    std::vector<Rect> outside;
    for (const Rect& rect : kept) {
      int x0 = std::max(rect.x, hole.x);
      int y0 = std::max(rect.y, hole.y);
      int x1 = std::min(rect.x + rect.z, hole.x + hole.z);
      int y1 = std::min(rect.y + rect.w, hole.y + hole.w);
      if (x1 <= x0 || y1 <= y0) {
        outside.push_back(rect);
        continue;
      }
      // Whole rows below and above the hole, then what is left and right of it in its rows.
      for (const Rect& piece :
           {Rect{rect.x, rect.y, rect.z, y0 - rect.y},
            Rect{rect.x, y1, rect.z, rect.y + rect.w - y1}, Rect{rect.x, y0, x0 - rect.x, y1 - y0},
            Rect{x1, y0, rect.x + rect.z - x1, y1 - y0}}) {
        if (piece.z > 0 && piece.w > 0) {
          outside.push_back(piece);
        }
      }
    }
    kept = std::move(outside);
  }
  return kept;
}

float FrameDamage::drawnFraction() const {
  if (whole_) {
    return 1.0f;
  }
  double area = 0.0;
  for (const Rect& rect : rects_) {
    area += static_cast<double>(rect.z) * static_cast<double>(rect.w);
  }
  double window = static_cast<double>(size_.x) * static_cast<double>(size_.y);
  // A window without area counts as fully drawn, which avoids dividing by zero.
  return window > 0.0 ? static_cast<float>(area / window) : 1.0f;
}

}  // namespace liftload
