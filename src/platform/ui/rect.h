#pragma once

#include <glm/glm.hpp>

namespace liftload {

// An axis-aligned rectangle: a corner and a size. In a RectTransform's local space the corner
// is the lower-left one (y up, units of the canvas); on the screen it is the top-left one
// (pixels, y down), as pointer events are.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  glm::vec2 position() const { return {x, y}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the min side, excluded on the max side, so that two rectangles that
  // touch never both contain a point.
  bool Contains(const glm::vec2& point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  // The overlap of two rectangles; empty (zero size) when they do not overlap.
  Rect Intersect(const Rect& other) const {
    glm::vec2 low = glm::max(min(), other.min());
    glm::vec2 high = glm::max(low, glm::min(max(), other.max()));
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace liftload
