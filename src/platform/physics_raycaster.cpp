/*
 * Answers pointer picks by casting a ray from the Camera on the same object into the scene's
 * colliders.
 */
#include "platform/physics_raycaster.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace liftload {

GameObject* PhysicsRaycaster::RaycastPointer(const glm::vec2& screenPoint) {
  Camera* camera = GetComponent<Camera>();
  if (camera == nullptr || !RaycasterEnabled()) {
    return nullptr;
  }
  Ray ray = camera->ScreenPointToRay(screenPoint);
  RaycastHit hit;
  // farClipPlane limits the length along the ray, from its origin.
  if (!Physics(scene()).CastRay(ray, hit, camera->farClipPlane, eventMask)) {
    return nullptr;
  }
  return hit.gameObject;
}

}  // namespace liftload
