#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/bounds.h"
#include "platform/ref.h"

namespace liftload {

class GameObject;
class Mesh;

// What a navigation mesh is built from, in world space: the triangles people may walk on and
// boxes that stand on them (kept clear, with an agent's radius around them). Every triangle
// counts as floor facing up, whichever way round its corners go.
class NavMeshSource {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  std::vector<Bounds> obstacles;

  // The triangles of every floor object's mesh renderer, moved into the world.
  static NavMeshSource FromFloors(const std::vector<Ref<GameObject>>& floors);

  void AddMesh(const Mesh& mesh, const glm::mat4& toWorld);
  // The mesh of the object's renderer at its place in the world; nothing without one.
  void AddFloor(const GameObject& floor);
  // A level rectangle at height y between two corners in the XZ plane.
  void AddRectangle(const glm::vec2& min, const glm::vec2& max, float y = 0.0f);
  void AddObstacle(const Bounds& box) { obstacles.push_back(box); }

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace liftload
