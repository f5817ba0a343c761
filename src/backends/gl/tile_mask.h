#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/bounds.h"

namespace liftload {

// The parts of a drawable that something covers, in square tiles, handed out as a few merged
// rectangles. The renderer copies the settled layer's depth back only where moving objects are
// drawn: the rest of the window needs none, and a software rasteriser pays for every pixel of
// such a copy.
class TileMask {
 public:
  // Pixels. Small, so that what is copied stays close to what moves (a person far off is a
  // few tiles); the rectangles all go into one draw, so their number costs little.
  static constexpr int TILE = 16;

  // tile: the side of a tile in pixels.
  explicit TileMask(glm::ivec2 drawableSize, int tile = TILE);

  // Pixel rectangle, origin bottom-left (OpenGL's window coordinates), x/y/width/height.
  using Rect = glm::ivec4;

  // Marks the tiles under the rectangle (clipped to the drawable).
  void Add(const Rect& rect);
  // Marks the tiles under the world box as the camera sees it; everything when part of the box
  // lies behind the camera (its picture would wrap around).
  void AddBox(const Bounds& box, const glm::mat4& viewProjection);
  // The pixels the world box covers as the camera sees it (clipped to the drawable, with a
  // margin for the rasteriser's rounding); the whole drawable when part of it lies behind.
  Rect PixelsOf(const Bounds& box, const glm::mat4& viewProjection) const;
  // Whether any tile under the rectangle is marked.
  bool AnyMarked(const Rect& rect) const;
  void AddAll();

  bool empty() const;
  // Masks of the same drawable and tiles: the tiles marked in both, or here and not there. A
  // mask of another shape marks nothing of this one, so the intersection is empty and the
  // difference all of this.
  TileMask Intersection(const TileMask& other) const;
  TileMask Difference(const TileMask& other) const;
  // Marked tiles as rectangles: runs along each row of tiles, a run that repeats the one below
  // it merged into it. Clipped to the drawable; none overlap.
  std::vector<Rect> Rects() const;

 private:
  bool SameTiles(const TileMask& other) const {
    return size_ == other.size_ && tile_ == other.tile_;
  }
  bool Marked(int column, int row) const {
    return marked_[static_cast<std::size_t>(row * columns_ + column)];
  }

  glm::ivec2 size_;
  int tile_;
  int columns_;
  int rows_;
  std::vector<bool> marked_;
};

}  // namespace liftload
