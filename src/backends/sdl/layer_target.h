#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "backends/sdl/gl_object.h"

namespace liftload {

// An offscreen picture of the window's size, colour and depth, in the window's own formats so
// that copying it back into the window is a plain copy of memory and not a draw (what makes it
// pay on a software rasteriser). Only for a window without multisampling, which a copy could
// not fill.
class LayerTarget {
 public:
  // nullptr when the window's framebuffer cannot take such a copy.
  static std::unique_ptr<LayerTarget> Create(glm::ivec2 size);

  glm::ivec2 size() const { return size_; }
  // Further drawing goes into the layer.
  void Bind() const;
  // Copies the layer's colour, and its depth inside the rectangles (x, y, width, height from
  // the bottom left), into the window's framebuffer and draws there again; false when the
  // driver refused the copy.
  bool CopyToWindow(const std::vector<glm::ivec4>& depthRects) const;

 private:
  LayerTarget(glm::ivec2 size, GlObject framebuffer, GlObject color, GlObject depth);

  glm::ivec2 size_;
  GlObject framebuffer_;
  GlObject color_;
  GlObject depth_;
};

}  // namespace liftload
