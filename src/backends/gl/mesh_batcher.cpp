/*
 * Splits a camera's items into opaque groups by mesh and a see-through list, orders both, and
 * turns them into batches, the opaque ones first. Build sorts pointers into the caller's items,
 * and Instance computes the shader data only once the order is settled. The sorts are stable, so
 * items with equal keys keep the caller's order.
 */
#include "backends/gl/mesh_batcher.h"

#include <algorithm>
#include <unordered_map>

namespace liftload {

InstanceData MeshBatcher::Instance(const LitItem& item) {
  InstanceData data;
  data.model = item.model;
  // Normals follow the inverse transpose, so that squashed boxes and stretched limbs light right.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  data.normal0 = normalMatrix[0];
  data.normal1 = normalMatrix[1];
  data.normal2 = normalMatrix[2];
  data.color = item.tint;
  return data;
}

std::vector<MeshBatch> MeshBatcher::Build(const std::vector<LitItem>& items) {
  struct OpaqueGroup {
    std::shared_ptr<const Mesh> mesh;
    float size = 0.0f;
    std::vector<const LitItem*> items;
  };
  std::vector<OpaqueGroup> groups;
  std::unordered_map<const Mesh*, size_t> groupOf;
  std::vector<const LitItem*> transparent;
  for (const LitItem& item : items) {
    if (!item.mesh) {
      continue;
    }
    if (item.seeThrough) {
      transparent.push_back(&item);
      continue;
    }
    // The index stored is the one the push below gives the new group; it holds as groups grows,
    // but not after the sort.
    auto [it, inserted] = groupOf.try_emplace(item.mesh.get(), groups.size());
    if (inserted) {
      groups.push_back({item.mesh, 0.0f, {}});
    }
    OpaqueGroup& group = groups[it->second];
    // The largest item places the whole group: sizes 1 and 9 count as 9, drawn after a mesh of
    // size 4.
    group.size = std::max(group.size, item.size());
    group.items.push_back(&item);
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const OpaqueGroup& a, const OpaqueGroup& b) { return a.size < b.size; });
  std::vector<MeshBatch> batches;
  for (OpaqueGroup& group : groups) {
    std::stable_sort(
        group.items.begin(), group.items.end(),
        [](const LitItem* a, const LitItem* b) { return a->viewDepth < b->viewDepth; });
    MeshBatch& batch = batches.emplace_back(MeshBatch{group.mesh, false, {}});
    batch.instances.reserve(group.items.size());
    for (const LitItem* item : group.items) {
      batch.instances.push_back(Instance(*item));
    }
  }
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const LitItem* a, const LitItem* b) { return a->viewDepth > b->viewDepth; });
  for (const LitItem* item : transparent) {
    // Only the last batch may grow, or the depth order would break: meshes A, A, B, A give three
    // batches. The transparent check keeps see-through items out of an opaque batch of their mesh.
    bool extendsLast = !batches.empty() && batches.back().transparent &&
                       batches.back().mesh.get() == item->mesh.get();
    if (!extendsLast) {
      batches.push_back({item->mesh, true, {}});
    }
    batches.back().instances.push_back(Instance(*item));
  }
  return batches;
}

}  // namespace liftload
