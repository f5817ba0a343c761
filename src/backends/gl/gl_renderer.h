#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/frame_cache.h"
#include "backends/gl/gl_object.h"
#include "backends/gl/gpu_mesh_cache.h"
#include "backends/gl/mesh_batcher.h"
#include "backends/gl/render_policy.h"
#include "backends/gl/scene_painter.h"
#include "backends/gl/shader_program.h"
#include "platform/render/frame.h"

namespace liftload {

// Draws the 3D scene of a frame, camera after camera in each camera's viewport, along one plain
// path: collect each camera's lit items, tinted by their colour and lit by the frame's light;
// batch them into instanced draws per mesh (MeshBatcher); draw the opaque ones, then the soft
// shadow blobs under items that ask for one, then those the frame calls see-through, back to
// front. The frame cache
// (FrameCache, chosen by the policy) sits between collecting and drawing: it may keep what stands
// still from an earlier frame, take items over to draw its own way, and have the frame drawn again
// only where it changed.
class GlRenderer final : private ScenePainter {
 public:
  // Compiles the shaders; nullptr with the reason when they do not build. Draws with the plain
  // path until a policy says otherwise.
  static std::unique_ptr<GlRenderer> Create(std::string& whyNot);

  // Draws the frame's scene into the game's part of the window: drawableSize pixels from origin
  // (GL pixels from the lower left), where the frame cache says.
  void Render(const Frame& frame, glm::ivec2 drawableSize, glm::ivec2 origin);

  // Another kind of cache starts afresh; the same kind keeps what it holds.
  void SetPolicy(const RenderPolicy& policy);
  const RenderPolicy& policy() const { return cache_->policy(); }
  FrameCache& frameCache() { return *cache_; }

  glm::vec4 emptyBackground{0.93f, 0.91f, 0.87f, 1.0f};  // when no camera is on
  // Draw calls of the last Render (instanced draws count once).
  int drawCalls() const { return drawCalls_; }
  // Objects of the last Render that came from the settled layer.
  int settledObjects() const { return cache_->settledObjects(); }
  // Objects of the last Render drawn as pictures (impostors).
  int impostorsDrawn() const { return cache_->picturesDrawn(); }

 private:
  using Blob = FrameCache::Blob;
  using CameraFrame = FrameCache::CameraFrame;

  GlRenderer(ShaderProgram lit, ShaderProgram blob);

  void RenderCamera(const Frame& frame, const CameraView& camera, bool first);
  void DrawCamera(const CameraView& camera, const glm::mat4& viewProjection, CameraFrame& split);
  void UseViewport(const Rect& viewport);
  void CollectItems(const Frame& frame, const CameraView& camera, std::vector<LitItem>& items,
                    std::vector<Blob>& blobs) const;
  void SetSceneUniforms(const CameraView& camera, const glm::mat4& viewProjection);
  void SetLitUniforms(const ShaderProgram& program, const glm::mat4& viewProjection,
                      const glm::vec3& eye) const;
  void UseOpaqueState() const;
  void UploadInstances(const CameraFrame& split, const std::vector<MeshBatch>& batches);
  void DrawBatches(const std::vector<MeshBatch>& batches, bool transparent);
  void DrawSeeThrough(const std::vector<MeshBatch>& batches);

  // ScenePainter: what the frame cache draws with.
  void ClearFor(const CameraView& camera) override;
  void DrawOpaque(const std::vector<MeshBatch>& batches) override;
  void DrawBlobs(const std::vector<InstanceData>& blobs, const ShaderProgram* program) override;
  void PaintPicture(const std::vector<LitItem>& parts, const glm::mat4& viewProjection,
                    const glm::vec3& eye) override;
  void BackToWindow() override;
  std::vector<float> LightKey() const override;
  void CountDraws(int draws) override { drawCalls_ += draws; }

  ShaderProgram lit_;
  ShaderProgram blob_;
  GpuMeshCache meshes_;
  std::shared_ptr<const Mesh> blobQuad_;
  GlObject instanceBuffer_;
  GlObject pictureInstance_;  // the one part a picture's draw takes at a time
  std::size_t instanceCapacity_ = 0;
  std::size_t instanceOffset_ = 0;  // bytes of the uploaded instances drawn so far
  std::vector<InstanceData> staging_;
  int drawCalls_ = 0;
  int framesSinceSweep_ = 0;
  glm::ivec2 windowSize_{0, 0};      // of the frame being drawn
  glm::ivec2 windowOrigin_{0, 0};    // where the game's part of the window starts
  glm::ivec2 viewportOrigin_{0, 0};  // the camera's, in the window
  glm::ivec2 viewportSize_{0, 0};
  std::unique_ptr<FrameCache> cache_;
  SceneLight lighting_;             // the frame's
  glm::mat4 viewProjection_{1.0f};  // the camera's being drawn
  glm::vec3 eye_{0.0f};
};

}  // namespace liftload
