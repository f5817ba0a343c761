#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "backends/gl/gl_object.h"
#include "backends/gl/shader_program.h"

namespace liftload {

// An offscreen picture of the window's size, colour and depth in textures. Over a frame drawn
// whole, its colour is blitted back whole (on llvmpipe that costs about one full-screen textured
// draw, far less than the scene it stands for), and its depth put back by a small shader only
// where a mesh is drawn over it (what else is drawn over it reads the depth texture itself).
// Over a frame drawn again only where it changed, shaders put it back in those places only:
// colour and depth where the window's depth may hold something else, the colour alone where
// the window's depth is still the layer's. Only for a window without multisampling, which such
// a blit could not fill.
class LayerTarget {
 public:
  // nullptr when the window's framebuffer cannot take such a copy.
  static std::unique_ptr<LayerTarget> Create(glm::ivec2 size);

  glm::ivec2 size() const { return size_; }
  // Further drawing goes into the layer.
  void Bind() const;
  // The layer's depth, for shaders that test against it themselves (rows and columns as the
  // window's).
  GLuint depthTexture() const { return depth_.id(); }
  // Leaves inside box (x, y, width, height from the bottom left) what a clear of the layer
  // leaves: far depth, and the background's colour when given (else the colour as it was).
  // Written into the textures themselves: a software rasteriser clears part of a target by a
  // draw with shaders of its own, compiled for it and kept for the life of the context.
  void ClearInside(glm::ivec4 box, const glm::vec4* background) const;
  // Copies the layer's colour, and its depth inside the rectangles (x, y, width, height from
  // the bottom left), into the window's framebuffer and draws there again; elsewhere the
  // window's depth is cleared first when clearDepth says so (for what tests against the
  // layer's depth texture itself and against its own kind in the window's). False when the
  // driver refused the copy. Leaves colour writes on and the depth test off.
  bool CopyToWindow(const std::vector<glm::ivec4>& depthRects, bool clearDepth = false) const;
  // Puts the layer's colour and depth back into the window's framebuffer inside the
  // rectangles only (as above), and draws there again. Leaves the depth test off.
  void RestoreInWindow(const std::vector<glm::ivec4>& rects) const;
  // Puts back the layer's colour alone inside the rectangles, where the window's depth is the
  // layer's already. Leaves the depth test off.
  void RestoreColorInWindow(const std::vector<glm::ivec4>& rects) const;
  // Puts back the layer's depth alone inside the rectangles (which may overlap). Leaves the
  // depth test off.
  void RestoreDepthInWindow(const std::vector<glm::ivec4>& rects) const;

 private:
  LayerTarget(glm::ivec2 size, GlObject framebuffer, GlObject color, GlObject depth,
              ShaderProgram restore, ShaderProgram restoreColor);
  // With the colour and the depth bound, the colour written or not.
  void Restore(const std::vector<glm::ivec4>& rects, bool color) const;
  // Two triangles a rectangle, in clip space, into the rectangles' buffer; the corners' count.
  GLsizei UploadRects(const std::vector<glm::ivec4>& rects) const;
  // Draws the uploaded rectangles through program; with writeDepth, writing depth whatever it
  // was, else leaving the window's depth as it is.
  void DrawRects(const ShaderProgram& program, GLsizei corners, bool writeDepth = true) const;

  glm::ivec2 size_;
  GlObject framebuffer_;
  GlObject color_;         // texture
  GlObject depth_;         // texture
  ShaderProgram restore_;  // colour and depth, or with colour writes off depth alone
  ShaderProgram restoreColor_;
  GlObject rectVertexArray_;
  GlObject rectBuffer_;
  mutable std::vector<glm::vec2> rectCorners_;
  mutable std::vector<std::uint8_t> clearColors_;  // a band of ClearInside's rows
  mutable std::vector<float> clearDepths_;
};

}  // namespace liftload
