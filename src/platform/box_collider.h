#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace liftload {

// A box in its object's space that ray casts and overlap tests find; it turns and scales with
// the object. Switched off with SetEnabled(false), it is found by nothing.
class BoxCollider : public Component {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f))
      : center(center), size(size) {}

  glm::vec3 center{0.0f};  // object space
  glm::vec3 size{1.0f};    // object space, full edge lengths

  // Takes part in queries: enabled and on an active object.
  bool IsQueryable() const { return isActiveAndEnabled(); }
};

}  // namespace liftload
