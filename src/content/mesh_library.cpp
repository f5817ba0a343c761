/*
 * Caches meshes under text keys so that equal requests share one immutable mesh. The shape methods
 * turn their parameters into a key and a builder and pass both to Get, which alone adds to the
 * store.
 */
#include "content/mesh_library.h"

#include <fmt/format.h>

#include <unordered_map>

namespace liftload {

namespace {

std::unordered_map<std::string, std::shared_ptr<const Mesh>>& Store() {
  static std::unordered_map<std::string, std::shared_ptr<const Mesh>> store;
  return store;
}

}  // namespace

// On a hit the builder is not run, so a key must name everything that shapes the mesh.
std::shared_ptr<const Mesh> MeshLibrary::Get(const std::string& key, const Builder& build) {
  auto& store = Store();
  if (auto found = store.find(key); found != store.end()) {
    return found->second;
  }
  Mesh mesh = build();
  // Bounds have to be computed here, because the mesh is const once it is shared.
  mesh.RecalculateBounds();
  auto shared = std::make_shared<const Mesh>(std::move(mesh));
  store.emplace(key, shared);
  return shared;
}

std::shared_ptr<const Mesh> MeshLibrary::Box(const glm::vec3& size) {
  // Keys keep four decimals: widths 1.00001 and 1.00002 both read 1.0000 and share the mesh built
  // first.
  return Get(fmt::format("box {:.4f} {:.4f} {:.4f}", size.x, size.y, size.z),
             [size] { return Mesh::Box(size); });
}

std::shared_ptr<const Mesh> MeshLibrary::RoundedBox(const glm::vec3& size, float radius) {
  return Get(fmt::format("rounded box {:.4f} {:.4f} {:.4f} {:.4f}", size.x, size.y, size.z, radius),
             [size, radius] { return Mesh::RoundedBox(size, radius); });
}

std::shared_ptr<const Mesh> MeshLibrary::Cylinder(float radius, float height, int segments) {
  return Get(fmt::format("cylinder {:.4f} {:.4f} {}", radius, height, segments),
             [=] { return Mesh::Cylinder(radius, height, segments); });
}

std::shared_ptr<const Mesh> MeshLibrary::Sphere(float radius, int segments, int rings) {
  return Get(fmt::format("sphere {:.4f} {} {}", radius, segments, rings),
             [=] { return Mesh::Sphere(radius, segments, rings); });
}

std::shared_ptr<const Mesh> MeshLibrary::Plane(const glm::vec2& size) {
  return Get(fmt::format("plane {:.4f} {:.4f}", size.x, size.y),
             [size] { return Mesh::Plane(size); });
}

std::shared_ptr<const Mesh> MeshLibrary::UnitBox() {
  // Goes through Box, so it shares its entry with a Box of size 1, 1, 1.
  return Box(glm::vec3(1.0f));
}

std::size_t MeshLibrary::Size() {
  return Store().size();
}

}  // namespace liftload
