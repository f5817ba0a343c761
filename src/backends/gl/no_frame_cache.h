#pragma once

#include "backends/gl/frame_cache.h"

namespace liftload {

// The plain path: every frame is drawn whole, every item live from its meshes, over a window
// cleared to the camera's background, and swapped whole.
class NoFrameCache : public FrameCache {
 public:
  explicit NoFrameCache(const RenderPolicy& policy) : FrameCache(policy) {}

  FrameDamage DamageFor(glm::ivec2 size, glm::ivec2 origin, bool, bool) const override {
    return FrameDamage(size, false, origin);
  }
  void BeginFrame(glm::ivec2 drawableSize, int cameras, bool firstClears,
                  FrameDamage& damage) override;
  CameraFrame Split(const CameraView& camera, const glm::mat4& viewProjection,
                    std::vector<LitItem> items, const std::vector<Blob>& blobs, bool first,
                    const ScenePainter& painter) override;
  void TakeOver(const Frame&, const CameraView&, const glm::mat4&, CameraFrame&,
                ScenePainter&) override {}
  void MarkChanges(const CameraFrame&, const glm::mat4&, FrameDamage& damage) override {
    damage.MarkWhole();
  }
  void DrawBackground(const CameraView& camera, const glm::mat4& viewProjection,
                      const CameraFrame& frame, const FrameDamage* damage,
                      ScenePainter& painter) override;
  void DrawBlobs(const std::vector<InstanceData>& blobs, ScenePainter& painter) override;
  void DrawTakenOver(const glm::mat4&, const CameraFrame&, ScenePainter&) override {}
  void EndFrame() override {}
  bool ShowInParts(const std::vector<FrameDamage::Rect>&) override { return false; }
  bool drawsInParts() const override { return false; }
  int settledObjects() const override { return 0; }
  int picturesDrawn() const override { return 0; }
};

}  // namespace liftload
