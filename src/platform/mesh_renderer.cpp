/*
 * Places a mesh's box in the world and decides whether the mesh is drawn.
 */
#include "platform/mesh_renderer.h"

#include "platform/game_object.h"

namespace liftload {

Bounds MeshRenderer::bounds() const {
  if (!mesh) {
    // Without a mesh, a box of no size.
    return {transform().position(), glm::vec3(0.0f)};
  }
  return mesh->bounds().Transformed(transform().LocalToWorldMatrix());
}

bool MeshRenderer::IsDrawn() const {
  return mesh != nullptr && visible && isActiveAndEnabled();
}

}  // namespace liftload
