#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "backends/gl/mesh_batcher.h"
#include "backends/gl/shader_program.h"
#include "platform/render/frame.h"

namespace liftload {

// What a frame cache draws with: the scene renderer's own drawing, into whatever target is
// bound. Batches and blobs are drawn from the frame's uploaded instances, in the order they
// were uploaded (see GlRenderer).
class ScenePainter {
 public:
  // Clears to the camera's background (or its depth alone, for a camera that keeps colour).
  virtual void ClearFor(const CameraView& camera) = 0;
  virtual void DrawOpaque(const std::vector<MeshBatch>& batches) = 0;
  // With the plain blob program, or with the one given (the scene's uniforms set on it, what
  // else it reads bound by the caller).
  virtual void DrawBlobs(const std::vector<InstanceData>& blobs, const ShaderProgram* program) = 0;
  // Draws the parts lit as the scene, seen through viewProjection from eye (a picture of them).
  virtual void PaintPicture(const std::vector<LitItem>& parts, const glm::mat4& viewProjection,
                            const glm::vec3& eye) = 0;
  // Drawing goes into the window's frame again, in the game's part of it.
  virtual void BackToWindow() = 0;
  // The scene's light as numbers: a change of one of them changes every picture of it.
  virtual std::vector<float> LightKey() const = 0;
  // Draw calls made outside the painter, for the frame's count.
  virtual void CountDraws(int draws) = 0;

 protected:
  ~ScenePainter() = default;
};

}  // namespace liftload
