#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/bounds.h"
#include "platform/mesh.h"

namespace liftload {

// One object to draw this frame, as the scene renderer collects it.
struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  float viewDepth = 0.0f;       // distance along the camera's forward axis, for sorting
  float size = 0.0f;            // world size of the drawn box (its diagonal), for sorting
  const void* owner = nullptr;  // the renderer it came from, to know it again next frame
  Bounds world;                 // the box it is drawn in
  bool castsShadow = false;     // a shadow blob is drawn under it
};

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

// Groups a frame's draw items into instanced draws. Every opaque item of a mesh goes into one
// batch; the batches go from the smallest mesh to the largest and each batch's instances from
// the nearest to the farthest, so that characters are drawn before the floor and walls behind
// them and the depth test spares a software rasteriser most of the hidden pixels. The
// see-through items (alpha below 1) follow from the farthest to the nearest, neighbours of the
// same mesh sharing a batch, so that blending sees what lies behind.
class MeshBatcher {
 public:
  static std::vector<MeshBatch> Build(const std::vector<DrawItem>& items);
  static InstanceData Instance(const DrawItem& item);
  static bool IsTransparent(const glm::vec4& color) { return color.a < 0.999f; }
};

}  // namespace liftload
