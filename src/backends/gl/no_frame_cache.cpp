/*
 * Stands in for a frame cache by keeping nothing: Split hands back every item and blob as live, so
 * the whole picture is drawn anew over a cleared background.
 */
#include "backends/gl/no_frame_cache.h"

#include "backends/gl/scene_painter.h"

namespace liftload {

FrameCache::CameraFrame NoFrameCache::Split(const CameraView&, const glm::mat4&,
                                            std::vector<LitItem> items,
                                            const std::vector<Blob>& blobs, bool,
                                            const ScenePainter&) {
  CameraFrame frame;
  // The items came by value, so they are moved on whole, in the order given; blobs are reduced to
  // their instance data.
  frame.liveItems = std::move(items);
  frame.liveBlobs.reserve(blobs.size());
  for (const Blob& blob : blobs) {
    frame.liveBlobs.push_back(blob.data);
  }
  return frame;
}

void NoFrameCache::DrawBackground(const CameraView& camera, const glm::mat4&, const CameraFrame&,
                                  ScenePainter& painter) {
  painter.ClearFor(camera);
}

void NoFrameCache::DrawBlobs(const std::vector<InstanceData>& blobs, ScenePainter& painter) {
  painter.DrawBlobs(blobs, nullptr);
}

}  // namespace liftload
