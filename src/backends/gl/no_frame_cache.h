/*
 * Adds no state of its own to FrameCache: the steps that would reuse or skip earlier drawing are
 * empty or give fixed answers, which leaves splitting the items, clearing and drawing the blobs as
 * the work of a frame.
 */
#pragma once

#include "backends/gl/frame_cache.h"

namespace liftload {

// The plain path: every frame is drawn whole, every item live from its meshes, over a window
// cleared to the camera's background, and swapped whole.
class NoFrameCache : public FrameCache {
 public:
  explicit NoFrameCache(const RenderPolicy& policy) : FrameCache(policy) {}

  void StartFrame(glm::ivec2, glm::ivec2, bool, bool) override {}
  UiDamage* uiDamage() override { return nullptr; }
  void BeginFrame(glm::ivec2, glm::ivec2, int, bool) override {}
  CameraFrame Split(const CameraView& camera, const glm::mat4& viewProjection,
                    std::vector<LitItem> items, const std::vector<Blob>& blobs, bool first,
                    const ScenePainter& painter) override;
  // Leaves the CameraFrame as Split made it: no item is taken out of liveItems to be shown as a
  // picture, so DrawTakenOver has nothing to draw either.
  void TakeOver(const Frame&, const CameraView&, const glm::mat4&, CameraFrame&,
                ScenePainter&) override {}
  void MarkChanges(const CameraFrame&, const glm::mat4&) override {}
  void DrawBackground(const CameraView& camera, const glm::mat4& viewProjection,
                      const CameraFrame& frame, ScenePainter& painter) override;
  void DrawBlobs(const std::vector<InstanceData>& blobs, ScenePainter& painter) override;
  void DrawTakenOver(const glm::mat4&, const CameraFrame&, ScenePainter&) override {}
  void EndFrame() override {}
  const std::vector<glm::ivec4>* partsDrawn() const override { return nullptr; }
  float drawnFraction() const override { return 1.0f; }
  // False says that nothing has been shown here, so the caller still has to present the frame
  // itself.
  bool ShowInParts(const std::vector<glm::ivec4>&) override { return false; }
  int settledObjects() const override { return 0; }
  int picturesDrawn() const override { return 0; }
};

}  // namespace liftload
