/*
 * Keeps one flag per square tile of a drawable, row by row from the bottom. Pixel rectangles, or
 * world boxes projected to pixels, set flags or are tested against them; masks of equal shape
 * combine flag by flag. At the end the set flags are turned back into merged pixel rectangles, cut
 * to the drawable because its last column and row of tiles may reach past the edge.
 */
#include "backends/gl/tile_mask.h"

#include <algorithm>
#include <cmath>

namespace liftload {

namespace {

constexpr float MARGIN_PIXELS = 2.0f;  // for the rasteriser's rounding at the box's edges

int TilesFor(int pixels, int tile) {
  // Rounds up, so a partial tile at the edge counts: 100 pixels in tiles of 16 give 7.
  return std::max((pixels + tile - 1) / tile, 0);
}

}  // namespace

// The members are initialised in the order they are declared: the tile counts need the clamped
// size and a tile side of at least 1, which rules out dividing by zero.
TileMask::TileMask(glm::ivec2 drawableSize, int tile)
    : size_(glm::max(drawableSize, glm::ivec2(0))),
      tile_(std::max(tile, 1)),
      columns_(TilesFor(size_.x, tile_)),
      rows_(TilesFor(size_.y, tile_)),
      marked_(static_cast<std::size_t>(columns_ * rows_), false) {}

void TileMask::Add(const Rect& rect) {
  int x0 = std::max(rect.x, 0);
  int y0 = std::max(rect.y, 0);
  int x1 = std::min(rect.x + rect.z, size_.x);
  int y1 = std::min(rect.y + rect.w, size_.y);
  if (x1 <= x0 || y1 <= y0) {
    return;
  }
  // x1 and y1 are exclusive, hence the -1: pixels 0 to 16 mark tile 0 alone, not tile 1.
  for (int row = y0 / tile_; row <= (y1 - 1) / tile_; ++row) {
    for (int column = x0 / tile_; column <= (x1 - 1) / tile_; ++column) {
      marked_[static_cast<std::size_t>(row * columns_ + column)] = true;
    }
  }
}

void TileMask::AddBox(const Bounds& box, const glm::mat4& viewProjection) {
  Add(PixelsOf(box, viewProjection));
}

TileMask::Rect TileMask::PixelsOf(const Bounds& box, const glm::mat4& viewProjection) const {
  glm::vec2 lo{INFINITY};
  glm::vec2 hi{-INFINITY};
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 sign{(corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                   (corner & 4) != 0 ? 1.0f : -1.0f};
    glm::vec4 clip = viewProjection * glm::vec4(box.center + box.extents * sign, 1.0f);
    // Tested before dividing by w, which near zero would throw the corner far off and below zero
    // would mirror it.
    if (clip.w <= 1e-4f) {
      return {0, 0, size_.x, size_.y};
    }
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    glm::vec2 pixel = (ndc * 0.5f + 0.5f) * glm::vec2(size_);
    lo = glm::min(lo, pixel);
    hi = glm::max(hi, pixel);
  }
  lo = glm::floor(lo - MARGIN_PIXELS);
  hi = glm::ceil(hi + MARGIN_PIXELS);
  // Far outside the window the floats would not fit an int; the window is all that matters.
  lo = glm::clamp(lo, glm::vec2(0.0f), glm::vec2(size_));
  hi = glm::clamp(hi, glm::vec2(0.0f), glm::vec2(size_));
  glm::ivec2 from{lo};
  glm::ivec2 to{hi};
  return {from.x, from.y, to.x - from.x, to.y - from.y};
}

bool TileMask::AnyMarked(const Rect& rect) const {
  int x0 = std::max(rect.x, 0);
  int y0 = std::max(rect.y, 0);
  int x1 = std::min(rect.x + rect.z, size_.x);
  int y1 = std::min(rect.y + rect.w, size_.y);
  // The emptiness tests are needed because integer division rounds towards zero: with y1 at 0, -1
  // / 16 is 0 and row 0 would be searched.
  for (int row = y0 / tile_; y1 > y0 && x1 > x0 && row <= (y1 - 1) / tile_; ++row) {
    for (int column = x0 / tile_; column <= (x1 - 1) / tile_; ++column) {
      if (Marked(column, row)) {
        return true;
      }
    }
  }
  return false;
}

void TileMask::AddAll() {
  std::fill(marked_.begin(), marked_.end(), true);
}

bool TileMask::empty() const {
  return std::none_of(marked_.begin(), marked_.end(), [](bool marked) { return marked; });
}

TileMask TileMask::Intersection(const TileMask& other) const {
  TileMask both(size_, tile_);
  if (SameTiles(other)) {
    for (std::size_t i = 0; i < marked_.size(); ++i) {
      both.marked_[i] = marked_[i] && other.marked_[i];
    }
  }
  return both;
}

TileMask TileMask::Difference(const TileMask& other) const {
  TileMask rest = *this;
  if (SameTiles(other)) {
    for (std::size_t i = 0; i < marked_.size(); ++i) {
      rest.marked_[i] = marked_[i] && !other.marked_[i];
    }
  }
  return rest;
}

std::vector<TileMask::Rect> TileMask::Rects() const {
  struct Run {
    int first;
    int last;  // columns, inclusive
    // An index into rects, which stays good when the vector grows.
    std::size_t rect;
  };
  std::vector<Rect> rects;
  std::vector<Run> below;
  for (int row = 0; row < rows_; ++row) {
    std::vector<Run> runs;
    for (int column = 0; column < columns_; ++column) {
      if (!Marked(column, row)) {
        continue;
      }
      int last = column;
      while (last + 1 < columns_ && Marked(last + 1, row)) {
        ++last;
      }
      auto same = std::find_if(below.begin(), below.end(), [&](const Run& run) {
        return run.first == column && run.last == last;
      });
      std::size_t index = rects.size();
      // Only a run with the same first and last column in the row just below is extended. Columns
      // 2 to 4 marked in rows 0 and 1 give {32, 0, 48, 16}, then height 32.
      if (same != below.end()) {
        index = same->rect;
        rects[index].w += tile_;
      } else {
        rects.push_back({column * tile_, row * tile_, (last - column + 1) * tile_, tile_});
      }
      runs.push_back({column, last, index});
      column = last;
    }
    below = std::move(runs);
  }
  for (Rect& rect : rects) {
    // Cut only now, as merging adds whole tiles: at a width of 100, a run ending at 112 ends at
    // 100.
    rect.z = std::min(rect.x + rect.z, size_.x) - rect.x;
    rect.w = std::min(rect.y + rect.w, size_.y) - rect.y;
  }
  return rects;
}

}  // namespace liftload
