#pragma once

#include <memory>
#include <unordered_map>

#include "backends/gl/gpu_mesh.h"

namespace liftload {

// Uploads each mesh the first time it is drawn and keeps it while the mesh lives. Meshes are
// shared read-only, so one upload stays right; a mesh freed and another made at the same
// address is told apart by the weak reference.
class GpuMeshCache {
 public:
  const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
  // Frees the uploads of meshes that no longer exist.
  void Sweep();
  int size() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    std::unique_ptr<GpuMesh> gpu;
  };
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace liftload
