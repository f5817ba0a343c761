#pragma once

#include <glm/glm.hpp>

namespace liftload {

// One corner of a UI quad as the UI shaders read it; a quad is six of them, its corners
// top-left, top-right, bottom-right, top-left, bottom-right, bottom-left, and every attribute
// changes linearly across it.
struct UiVertex {
  glm::vec2 position;
  glm::vec2 local;
  glm::vec2 halfSize;
  glm::vec4 color;
  glm::vec2 uv;
  glm::vec4 shape;  // UiShape, corner radius, inset and edge softness in pixels
};

}  // namespace liftload
