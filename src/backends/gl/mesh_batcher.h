#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/mesh.h"
#include "platform/render/frame.h"

namespace liftload {

// The per-instance data of an instanced draw, laid out as the vertex shader reads it.
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec3 normal0{1.0f, 0.0f, 0.0f};  // columns of the normal matrix
  glm::vec3 normal1{0.0f, 1.0f, 0.0f};
  glm::vec3 normal2{0.0f, 0.0f, 1.0f};
  glm::vec4 color{1.0f};
};
static_assert(sizeof(InstanceData) == 29 * sizeof(float), "tightly packed for the vertex shader");

// Instances of one mesh drawn with one call.
struct MeshBatch {
  std::shared_ptr<const Mesh> mesh;
  bool transparent = false;
  std::vector<InstanceData> instances;
};

// Groups a camera's lit items into instanced draws. Every opaque item of a mesh goes into one
// batch; the batches go from the smallest mesh to the largest and each batch's instances from
// the nearest to the farthest, so that characters are drawn before the floor and walls behind
// them and the depth test spares a software rasteriser most of the hidden pixels. The
// items the frame calls see-through follow from the farthest to the nearest, neighbours of the
// same mesh sharing a batch, so that blending sees what lies behind.
class MeshBatcher {
 public:
  static std::vector<MeshBatch> Build(const std::vector<LitItem>& items);
  static InstanceData Instance(const LitItem& item);
};

}  // namespace liftload
