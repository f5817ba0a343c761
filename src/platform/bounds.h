#pragma once

#include <glm/glm.hpp>

namespace liftload {

// An axis-aligned box given by its centre and half sizes, in world units (or mesh units for a
// mesh's own bounds).
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }

  static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  bool Contains(const glm::vec3& point) const {
    glm::vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  // Grows the box to take in the other one.
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }
  // The axis-aligned box around this one after a transform (for world bounds of a renderer).
  Bounds Transformed(const glm::mat4& matrix) const {
    glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
    glm::vec3 e{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
      e += glm::abs(glm::vec3(matrix[axis])) * extents[axis];
    }
    return {c, e};
  }
};

}  // namespace liftload
