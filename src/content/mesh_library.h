#pragma once

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/mesh.h"

namespace liftload {

// Every mesh of the scene set-up, built once and shared: a hundred and fifty characters of
// thirty-two models hold thirty-two body meshes between them, and a renderer that draws one
// mesh many times can batch them. Meshes are kept for the whole run (they are small and the
// scene asks for the same ones again at every stage). Main thread only, like the scene.
class MeshLibrary {
 public:
  using Builder = std::function<Mesh()>;

  // The mesh stored under the key; built (with its bounds) on the first request.
  static std::shared_ptr<const Mesh> Get(const std::string& key, const Builder& build);

  // Primitives by size, each stored once per size.
  static std::shared_ptr<const Mesh> Box(const glm::vec3& size);
  static std::shared_ptr<const Mesh> RoundedBox(const glm::vec3& size, float radius);
  static std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments = 16);
  static std::shared_ptr<const Mesh> Sphere(float radius, int segments = 16, int rings = 8);
  static std::shared_ptr<const Mesh> Plane(const glm::vec2& size);

  // A unit cube centred on the origin: walls and trims scale it with their transform, so that
  // every straight piece of the set shares one mesh.
  static std::shared_ptr<const Mesh> UnitBox();

  // Number of meshes stored so far.
  static std::size_t Size();
};

}  // namespace liftload
