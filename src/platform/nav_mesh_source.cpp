/*
 * Gathers walkable triangles into one shared vertex and index list. FromFloors skips null entries
 * and hands the rest to AddFloor, which passes the object's mesh and world matrix to AddMesh;
 * AddRectangle adds its two triangles directly. Both only append, so indices stored earlier stay
 * valid.
 */
#include "platform/nav_mesh_source.h"

#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"

namespace liftload {

NavMeshSource NavMeshSource::FromFloors(const std::vector<Ref<GameObject>>& floors) {
  NavMeshSource source;
  for (const Ref<GameObject>& floor : floors) {
    if (floor) {
      source.AddFloor(*floor);
    }
  }
  return source;
}

void NavMeshSource::AddMesh(const Mesh& mesh, const glm::mat4& toWorld) {
  // Read before the vertices go in, since mesh indices start at zero: with 8 vertices stored, mesh
  // index 2 becomes 10.
  auto base = static_cast<std::uint32_t>(vertices.size());
  for (const glm::vec3& position : mesh.positions) {
    vertices.push_back(glm::vec3(toWorld * glm::vec4(position, 1.0f)));
  }
  // Testing i + 2 drops an incomplete last triangle and avoids unsigned underflow on an empty
  // list.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    std::uint32_t a = base + mesh.indices[i];
    std::uint32_t b = base + mesh.indices[i + 1];
    std::uint32_t c = base + mesh.indices[i + 2];
    // Recast walks on triangles whose corners turn one way seen from above; a mirrored
    // placement or a mesh wound the other way would otherwise count as a ceiling.
    glm::vec3 normal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (normal.y < 0.0f) {
      std::swap(b, c);
    }
    indices.insert(indices.end(), {a, b, c});
  }
}

void NavMeshSource::AddFloor(const GameObject& floor) {
  const auto* renderer = floor.GetComponent<MeshRenderer>();
  if (renderer == nullptr || !renderer->mesh) {
    return;
  }
  AddMesh(*renderer->mesh, floor.transform().LocalToWorldMatrix());
}

void NavMeshSource::AddRectangle(const glm::vec2& min, const glm::vec2& max, float y) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(),
                  {{min.x, y, min.y}, {min.x, y, max.y}, {max.x, y, max.y}, {max.x, y, min.y}});
  // With min below max both triangles already face up, so no corner swap is needed.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace liftload
