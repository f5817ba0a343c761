#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "backends/gl/mesh_batcher.h"
#include "backends/gl/render_policy.h"
#include "platform/render/frame.h"

namespace liftload {

class ScenePainter;
class UiDamage;

// Where the renderer's shortcuts meet its plain path. The scene renderer collects a camera's
// items and hands them here: the cache keeps what it can draw from an earlier frame and says
// what is drawn now, may take items over (drawing them its own way), marks what changed since
// the last frame, fills the window before the live items are drawn, and draws what it took
// over. A cache that draws frames in parts keeps the frame's damage itself, with the UI's share
// of it (uiDamage, marked while the UI is prepared); the device asks it, last, which parts were
// drawn and whether they can be shown in parts.
//
// NoFrameCache is the plain path: every frame drawn whole, all items live, the window cleared.
// SoftwareFrameCache is the settled layer, the pictures of small walkers and the frames drawn
// and shown in parts. Every cache must draw the picture the plain path draws.
class FrameCache {
 public:
  // A shadow blob and the renderer it lies under.
  struct Blob {
    InstanceData data;
    ItemId id = 0;
  };
  // One camera's frame: what is drawn live, and what goes into the cache before it.
  struct CameraFrame {
    std::vector<LitItem> liveItems;
    std::vector<InstanceData> liveBlobs;
    // Drawn into the cache (with ScenePainter, from the frame's first instances) in
    // DrawBackground.
    std::vector<MeshBatch> cachedBatches;
    std::vector<InstanceData> cachedBlobs;
  };

  // The cache the policy names; made while the window's context is current.
  static std::unique_ptr<FrameCache> Create(const RenderPolicy& policy);
  // Puts the policy in force: a cache of another kind starts afresh, the same kind keeps what
  // it holds.
  static void Apply(const RenderPolicy& policy, std::unique_ptr<FrameCache>& cache);
  virtual ~FrameCache() = default;

  const RenderPolicy& policy() const { return policy_; }
  // Another policy of the same kind of cache: what was kept stays.
  void SetPolicy(const RenderPolicy& policy) { policy_ = policy; }

  // Starts what of the next frame, of this size with the game's part of the window at origin,
  // is to be drawn: whole, or over the last frame where the window still holds it
  // (windowHeldLastFrame: nothing spoiled it since; wholeWindow: the game fills the window, not
  // letterboxed). Before the UI is prepared.
  virtual void StartFrame(glm::ivec2 size, glm::ivec2 origin, bool wholeWindow,
                          bool windowHeldLastFrame) = 0;
  // Where the UI marks what of it changed and what of the scene it hides; nullptr where every
  // frame is drawn whole.
  virtual UiDamage* uiDamage() = 0;
  // Starts drawing the scene of the frame, of drawableSize at origin, with its cameras (the
  // first clears the window when firstClears); the UI's marks join the frame's damage. Where the
  // frame cannot be drawn in parts it is drawn whole.
  virtual void BeginFrame(glm::ivec2 drawableSize, glm::ivec2 origin, int cameras,
                          bool firstClears) = 0;
  // Splits a camera's items and blobs into what the cache holds and what is drawn live. first:
  // the first camera of the frame.
  virtual CameraFrame Split(const CameraView& camera, const glm::mat4& viewProjection,
                            std::vector<LitItem> items, const std::vector<Blob>& blobs, bool first,
                            const ScenePainter& painter) = 0;
  // Takes live items over, to be drawn by DrawTakenOver instead (they leave split.liveItems).
  virtual void TakeOver(const Frame& frame, const CameraView& camera, const glm::mat4& view,
                        CameraFrame& split, ScenePainter& painter) = 0;
  // For the first camera: marks where this frame differs from the last, and fixes what of the
  // frame is drawn.
  virtual void MarkChanges(const CameraFrame& frame, const glm::mat4& viewProjection) = 0;
  // Fills the target before the live items are drawn: cleared, or the cache's picture put back
  // (only in the parts drawn, where the frame is drawn in parts).
  virtual void DrawBackground(const CameraView& camera, const glm::mat4& viewProjection,
                              const CameraFrame& frame, ScenePainter& painter) = 0;
  // Draws the live shadow blobs, after the opaque meshes: as the painter draws them, over what
  // the cache put back hidden by it where need be.
  virtual void DrawBlobs(const std::vector<InstanceData>& blobs, ScenePainter& painter) = 0;
  // Draws what was taken over: after the opaque meshes and the blobs, before the see-through
  // meshes.
  virtual void DrawTakenOver(const glm::mat4& viewProjection, const CameraFrame& frame,
                             ScenePainter& painter) = 0;
  virtual void EndFrame() = 0;
  // The rectangles the last frame was drawn in (window pixels from the bottom left: x, y,
  // width, height; they do not overlap); nullptr where it was drawn whole.
  virtual const std::vector<glm::ivec4>* partsDrawn() const = 0;
  // The share of the window the last frame drew, 0 to 1.
  virtual float drawnFraction() const = 0;
  // Shows the frame drawn last in its rectangles; false where it must be swapped whole.
  virtual bool ShowInParts(const std::vector<glm::ivec4>& rects) = 0;

  // Objects of the last frame that came from the cache's picture.
  virtual int settledObjects() const = 0;
  // Objects of the last frame drawn as pictures of themselves.
  virtual int picturesDrawn() const = 0;

 protected:
  explicit FrameCache(const RenderPolicy& policy) : policy_(policy) {}

 private:
  RenderPolicy policy_;
};

}  // namespace liftload
