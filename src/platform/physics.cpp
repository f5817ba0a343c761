#include "platform/physics.h"

#include <cmath>

#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace liftload {

namespace {

Physics* CurrentPhysics() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &engine->physics() : nullptr;
}

// The collider's box as a matrix from box space (a unit cube from -0.5 to 0.5) to world.
glm::mat4 BoxToWorld(const BoxCollider& collider) {
  glm::mat4 world = collider.transform().LocalToWorldMatrix();
  glm::mat4 box(1.0f);
  box[0][0] = collider.size.x;
  box[1][1] = collider.size.y;
  box[2][2] = collider.size.z;
  box[3] = glm::vec4(collider.center, 1.0f);
  return world * box;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
  if (Physics* physics = CurrentPhysics()) {
    return physics->CastRay(ray, hit, maxDistance, layerMask);
  }
  if (Scene* scene = Scene::Current()) {
    return Physics(*scene).CastRay(ray, hit, maxDistance, layerMask);
  }
  return false;
}

std::vector<BoxCollider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                                 unsigned layerMask) {
  if (Physics* physics = CurrentPhysics()) {
    return physics->Overlap(center, radius, layerMask);
  }
  if (Scene* scene = Scene::Current()) {
    return Physics(*scene).Overlap(center, radius, layerMask);
  }
  return {};
}

std::vector<BoxCollider*> Physics::Candidates(unsigned layerMask) const {
  std::vector<BoxCollider*> candidates = scene_.FindObjectsOfType<BoxCollider>();
  std::erase_if(candidates, [layerMask](BoxCollider* c) {
    return !c->IsQueryable() || (Layers::Mask(c->gameObject().layer) & layerMask) == 0;
  });
  return candidates;
}

bool Physics::CastRay(const Ray& given, RaycastHit& hit, float maxDistance,
                      unsigned layerMask) const {
  if (glm::dot(given.direction, given.direction) < 1e-24f) {
    return false;
  }
  // Distances are world units only along a unit direction.
  Ray ray{given.origin, glm::normalize(given.direction)};
  bool found = false;
  float best = maxDistance;
  // The scene's own list of colliders, walked in place: a ray cast allocates nothing.
  scene_.ForEachObjectOfType<BoxCollider>(false, [&](BoxCollider& collider) {
    if (!collider.IsQueryable() || (Layers::Mask(collider.gameObject().layer) & layerMask) == 0) {
      return;
    }
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    // Strictly closer: of two colliders at the same distance the first created wins.
    if (Intersect(collider, ray, distance, normal) && distance <= maxDistance &&
        (!found || distance < best)) {
      found = true;
      best = distance;
      hit.distance = distance;
      hit.point = ray.GetPoint(distance);
      hit.normal = normal;
      hit.collider = &collider;
      hit.gameObject = &collider.gameObject();
    }
  });
  return found;
}

std::vector<BoxCollider*> Physics::Overlap(const glm::vec3& center, float radius,
                                           unsigned layerMask) const {
  std::vector<BoxCollider*> found = Candidates(layerMask);
  std::erase_if(found, [&](BoxCollider* c) { return !Touches(*c, center, radius); });
  return found;
}

bool Physics::Intersect(const BoxCollider& collider, const Ray& ray, float& distance,
                        glm::vec3& normal) {
  glm::mat4 toWorld = BoxToWorld(collider);
  if (std::abs(glm::determinant(toWorld)) < 1e-12f) {
    return false;  // a flattened box has no inside to enter
  }
  glm::mat4 toBox = glm::inverse(toWorld);
  // An affine map keeps the ray parameter, so t in box space is the world distance.
  glm::vec3 origin = glm::vec3(toBox * glm::vec4(ray.origin, 1.0f));
  glm::vec3 direction = glm::vec3(toBox * glm::vec4(ray.direction, 0.0f));
  float tEnter = -Infinity;
  float tExit = Infinity;
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(direction[axis]) < 1e-12f) {
      if (origin[axis] < -0.5f || origin[axis] > 0.5f) {
        return false;
      }
      continue;
    }
    float t1 = (-0.5f - origin[axis]) / direction[axis];
    float t2 = (0.5f - origin[axis]) / direction[axis];
    float sign = -1.0f;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = axis;
      enterSign = sign;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) {
      return false;
    }
  }
  if (enterAxis < 0 || tEnter < 0.0f) {
    return false;
  }
  distance = tEnter;
  glm::vec3 boxNormal{0.0f};
  boxNormal[enterAxis] = enterSign;
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
  normal = glm::normalize(normalMatrix * boxNormal);
  return true;
}

bool Physics::Touches(const BoxCollider& collider, const glm::vec3& center, float radius) {
  glm::mat4 toWorld = BoxToWorld(collider);
  glm::vec3 boxCenter = glm::vec3(toWorld[3]);
  glm::vec3 offset = center - boxCenter;
  // Closest point of the oriented box to the centre, one box axis at a time.
  glm::vec3 closest = boxCenter;
  for (int axis = 0; axis < 3; ++axis) {
    glm::vec3 edge = glm::vec3(toWorld[axis]);
    float length = glm::length(edge);
    if (length < 1e-12f) {
      continue;
    }
    glm::vec3 unit = edge / length;
    float half = length * 0.5f;
    closest += unit * glm::clamp(glm::dot(offset, unit), -half, half);
  }
  glm::vec3 gap = center - closest;
  return glm::dot(gap, gap) <= radius * radius;
}

}  // namespace liftload
