#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/bounds.h"
#include "platform/component.h"
#include "platform/mesh.h"

namespace liftload {

// Draws a mesh at its object's transform. Data only: the frame builder turns each one drawn into
// a LitItem of the frame for every camera, and a device draws the frame (the headless device
// draws nothing).
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, const glm::vec4& color = glm::vec4(1.0f))
      : mesh(std::move(mesh)), color(color) {}

  std::shared_ptr<const Mesh> mesh;
  glm::vec4 color{1.0f};  // RGBA tint multiplied with the vertex colours; a < 1 blends
  bool visible = true;
  bool castsShadowBlob = false;  // a soft dark disc drawn on the floor under the object
  // A coarser mesh drawn instead while the object looks shorter than lowDetailBelow of the
  // screen's height (0..1): far-off people in a crowd would otherwise be mostly triangles
  // smaller than a pixel, which cost a software rasteriser as much as big ones.
  std::shared_ptr<const Mesh> lowDetailMesh;
  float lowDetailBelow = 0.0f;

  // The world-space axis-aligned box around the mesh as the object is placed now.
  Bounds bounds() const;
  // The mesh to draw for an object this tall on the screen (a fraction of its height).
  const std::shared_ptr<const Mesh>& MeshFor(float screenHeight) const {
    bool small = lowDetailMesh && screenHeight < lowDetailBelow;
    return small ? lowDetailMesh : mesh;
  }
  // Drawn this frame: enabled, visible, on an active object, with a mesh.
  bool IsDrawn() const;

 private:
  friend class FrameBuilder;
  // The frame builder's number for it (the LitItem's id), given when it first describes it.
  mutable std::uint64_t itemId_ = 0;
};

}  // namespace liftload
