#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "backends/gl/tile_mask.h"
#include "platform/bounds.h"

namespace liftload {

// What of the window has to be drawn again this frame, where the window still holds the last
// frame: the places where something drawn last frame or this one differs, in tiles, handed out
// as rectangles. Whatever is drawn again in them is drawn there in full, from the bottom of the
// picture to the top; the rest of the window keeps last frame's pixels. A window that does not
// hold the last frame (the first one, after a resize, where the driver keeps nothing) is drawn
// whole.
//
// Marks are gathered first (by the UI and the scene renderer), then Seal fixes the rectangles
// that every part of the frame draws in.
class FrameDamage {
 public:
  // Pixels. Big enough that the rectangles stay few (every UI quad is cut against each), small
  // enough that a walking person dirties little more than himself.
  static constexpr int TILE = 16;

  using Rect = TileMask::Rect;  // window pixels from the bottom left: x, y, width, height

  // A frame to be drawn over the last one when windowKeepsLastFrame, else whole; origin: where
  // the game's part of the window starts, GL pixels from the window's lower-left corner (a
  // window of another shape than the game shows it letterboxed).
  FrameDamage(glm::ivec2 drawableSize, bool windowKeepsLastFrame, glm::ivec2 origin = {0, 0});

  glm::ivec2 size() const { return size_; }
  glm::ivec2 origin() const { return origin_; }
  // The frame must be drawn whole (something changed everywhere, or cannot be placed).
  void MarkWhole() { whole_ = whole_ || !sealed_; }
  void Add(const Rect& rect);
  // The box as the camera sees it; the whole frame when part of it lies behind the camera.
  void AddBox(const Bounds& box, const glm::mat4& viewProjection);
  void AddRects(const std::vector<Rect>& rects);
  // Where what is drawn last (the UI) covers the scene opaquely this frame: the scene need not
  // be drawn there.
  void HideScene(const std::vector<Rect>& rects) { hidden_ = rects; }

  // Fixes what is drawn this frame; marks after it change nothing.
  void Seal();
  bool whole() const { return whole_; }
  // Once sealed, and not whole: the rectangles to draw in (none when nothing changed). They do
  // not overlap, so that blending into them happens once.
  const std::vector<Rect>& rects() const { return rects_; }
  // Once sealed, and not whole: the parts of the rectangles where the scene shows, as
  // rectangles that do not overlap.
  std::vector<Rect> SceneRects() const;
  // The same, split by tiles (of TILE pixels over the same window): the parts in tiles marked
  // there, and the parts in the others.
  std::vector<Rect> SceneRectsWhere(const TileMask& tiles) const;
  std::vector<Rect> SceneRectsElsewhere(const TileMask& tiles) const;
  // The parts of the rectangles in tiles marked there that the UI hides (they may overlap).
  std::vector<Rect> HiddenRectsWhere(const TileMask& tiles) const;
  // Once sealed, and not whole: the tiles drawn again.
  const TileMask& tiles() const { return mask_; }
  // Once sealed: the share of the window drawn again, 0 to 1.
  float drawnFraction() const;

 private:
  std::vector<Rect> WithoutHidden(std::vector<Rect> rects) const;

  glm::ivec2 size_;
  glm::ivec2 origin_;
  TileMask mask_;
  bool whole_;
  bool sealed_ = false;
  std::vector<Rect> rects_;
  std::vector<Rect> hidden_;
};

}  // namespace liftload
