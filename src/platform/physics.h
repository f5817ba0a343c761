#pragma once

#include <limits>
#include <vector>

#include "platform/ray.h"
#include "platform/raycast_hit.h"

namespace liftload {

class BoxCollider;
class Scene;

// Queries against the box colliders of a scene: enabled colliders of active objects whose layer
// is in the mask (see Layers::Mask). The static forms ask the current engine's scene.
class Physics {
 public:
  static constexpr unsigned AllLayers = ~0u;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  explicit Physics(Scene& scene) : scene_(scene) {}

  // The closest collider the ray enters within maxDistance. A collider that holds the ray's
  // origin is not hit (the ray starts inside it).
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      unsigned layerMask = AllLayers);
  // The colliders that touch or lie inside the sphere, in the order they were created.
  static std::vector<BoxCollider*> OverlapSphere(const glm::vec3& center, float radius,
                                                 unsigned layerMask = AllLayers);

  bool CastRay(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
               unsigned layerMask = AllLayers) const;
  std::vector<BoxCollider*> Overlap(const glm::vec3& center, float radius,
                                    unsigned layerMask = AllLayers) const;

  // Distance along the ray to where it enters the collider, with the outward normal there;
  // false when it misses or starts inside.
  static bool Intersect(const BoxCollider& collider, const Ray& ray, float& distance,
                        glm::vec3& normal);
  static bool Touches(const BoxCollider& collider, const glm::vec3& center, float radius);

 private:
  std::vector<BoxCollider*> Candidates(unsigned layerMask) const;

  Scene& scene_;
};

}  // namespace liftload
