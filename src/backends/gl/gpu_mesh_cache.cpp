/*
 * Looks uploads up by mesh address, uploading again when the entry's weak reference no longer
 * leads to that mesh; dead entries stay until Sweep.
 */
#include "backends/gl/gpu_mesh_cache.h"

namespace liftload {

const GpuMesh& GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  Entry& entry = entries_[mesh.get()];
  if (!entry.gpu || entry.source.lock() != mesh) {
    entry.source = mesh;
    entry.gpu = std::make_unique<GpuMesh>(*mesh);
  }
  return *entry.gpu;
}

void GpuMeshCache::Sweep() {
  std::erase_if(entries_, [](const auto& pair) { return pair.second.source.expired(); });
}

}  // namespace liftload
