#pragma once

#include <glm/glm.hpp>

namespace liftload {

// A soft drop shadow under a raised panel or button: the panel's rounded box, blurred, moved
// down and darkened. On an Image it is in canvas units; in a frame, in screen pixels.
struct UiShadow {
  float blur = 14.0f;   // how far the shadow fades out around the box
  float offset = 6.0f;  // downwards
  glm::vec4 color{0.08f, 0.09f, 0.14f, 0.20f};

  friend bool operator==(const UiShadow&, const UiShadow&) = default;
};

}  // namespace liftload
