#pragma once

#include <glm/glm.hpp>

namespace liftload {

// A half line in world space; the direction is kept unit length by whoever builds it.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace liftload
