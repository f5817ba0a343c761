#pragma once

#include <glm/glm.hpp>

namespace liftload {

class BoxCollider;
class GameObject;

// What a ray cast found: the closest collider along the ray. Pointers are valid for the frame
// of the query; keep a Ref to hold on to them across frames.
struct RaycastHit {
  glm::vec3 point{0.0f};   // world point where the ray enters the collider
  glm::vec3 normal{0.0f};  // outward face normal at that point, world space
  float distance = 0.0f;   // from the ray origin, world units
  BoxCollider* collider = nullptr;
  GameObject* gameObject = nullptr;
};

}  // namespace liftload
