#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backends/gl/frame_cache.h"
#include "backends/gl/frame_damage.h"
#include "backends/gl/impostor_renderer.h"
#include "backends/gl/layer_target.h"
#include "backends/gl/settled_layer.h"
#include "backends/gl/shader_program.h"
#include "backends/gl/sub_buffer_presenter.h"
#include "backends/gl/tile_mask.h"
#include "backends/gl/ui_damage.h"
#include "platform/bounds.h"

namespace liftload {

// The shortcuts of a software rasteriser, which pays for every pixel and every triangle:
// - the settled layer: what stood still for a few frames under a still camera is drawn once
//   into an offscreen layer (SettledLayer decides, LayerTarget holds it) and copied back;
// - pictures: a small walking figure is drawn as a square showing a picture of itself
//   (ImpostorRenderer), only where its meshes would be drawn over the layer;
// - frames in parts: where the window keeps its last frame, the layer is put back and the rest
//   drawn again only where something differs from the last frame (the frame's FrameDamage, from
//   the UI's changes marked in its UiDamage and the places drawn over the layer this frame and
//   the last);
// - kept depth: where the window keeps its depth too, the tiles whose depth is still the
//   layer's get its colour alone back;
// - shown in parts: a frame drawn in parts is copied to the screen in those parts
//   (SubBufferPresenter).
// Each is switched by the policy; one switched off leaves the plain path's drawing.
class SoftwareFrameCache : public FrameCache {
 public:
  explicit SoftwareFrameCache(const RenderPolicy& policy);

  void StartFrame(glm::ivec2 size, glm::ivec2 origin, bool wholeWindow,
                  bool windowHeldLastFrame) override;
  UiDamage* uiDamage() override { return &uiDamage_; }
  void BeginFrame(glm::ivec2 drawableSize, glm::ivec2 origin, int cameras,
                  bool firstClears) override;
  CameraFrame Split(const CameraView& camera, const glm::mat4& viewProjection,
                    std::vector<LitItem> items, const std::vector<Blob>& blobs, bool first,
                    const ScenePainter& painter) override;
  void TakeOver(const Frame& frame, const CameraView& camera, const glm::mat4& view,
                CameraFrame& split, ScenePainter& painter) override;
  void MarkChanges(const CameraFrame& frame, const glm::mat4& viewProjection) override;
  void DrawBackground(const CameraView& camera, const glm::mat4& viewProjection,
                      const CameraFrame& frame, ScenePainter& painter) override;
  void DrawBlobs(const std::vector<InstanceData>& blobs, ScenePainter& painter) override;
  void DrawTakenOver(const glm::mat4& viewProjection, const CameraFrame& frame,
                     ScenePainter& painter) override;
  void EndFrame() override;
  const std::vector<glm::ivec4>* partsDrawn() const override {
    return damage_.whole() ? nullptr : &damage_.rects();
  }
  float drawnFraction() const override { return damage_.drawnFraction(); }
  bool ShowInParts(const std::vector<FrameDamage::Rect>& rects) override;
  int settledObjects() const override { return settledObjects_; }
  int picturesDrawn() const override { return picturesDrawn_; }

 private:
  bool PrepareLayer(glm::ivec2 drawableSize, glm::ivec2 windowOrigin);
  SettledLayer::ViewKey ViewKeyOf(const CameraView& camera, const glm::mat4& viewProjection,
                                  const ScenePainter& painter) const;
  // Where a mesh is drawn over the layer this frame, the depth test needs the layer's depth.
  std::vector<glm::ivec4> LiveRects(const std::vector<LitItem>& liveItems,
                                    const glm::mat4& viewProjection) const;
  // Where see-through meshes are drawn this frame, over the rest.
  TileMask SeeThroughArea(const std::vector<LitItem>& liveItems,
                          const glm::mat4& viewProjection) const;
  // Puts the layer back where the frame is drawn again: colour and depth in the tiles whose
  // depth is stale, colour alone elsewhere.
  void RestoreLayer(const FrameDamage& damage);
  // Where this frame's moving meshes write depth over the layer's, to be put back by a later
  // frame (pictures mark their own).
  void MarkDepthWritten(const CameraFrame& frame, const glm::mat4& viewProjection);
  // On a Rebuild: where each member of the new layer (with its shadow) lies on the screen, and
  // where the layer changes, should it be drawn over the last one.
  void NoteLayerArea(const std::vector<LitItem>& items, const std::vector<bool>& inLayer,
                     const std::vector<Blob>& blobs, const glm::mat4& viewProjection);
  // Draws the layer's members into it: all of it, or only where it changed.
  void DrawLayer(const CameraView& camera, const CameraFrame& frame, ScenePainter& painter);

  FrameDamage damage_{glm::ivec2(1), false};  // of the frame being drawn, or drawn last
  UiDamage uiDamage_;                         // the UI's share of it
  Bounds blobBounds_;  // of the square a shadow blob is drawn on, before its placing
  std::unique_ptr<ImpostorRenderer> impostors_;    // nullptr where its shaders do not build
  std::unique_ptr<SubBufferPresenter> presenter_;  // nullptr: frames are shown by swapping
  SettledLayer settled_;
  std::unique_ptr<LayerTarget> layerTarget_;
  bool layerRefused_ = false;      // the window cannot take the layer's copy: always draw directly
  glm::ivec2 drawableSize_{0, 0};  // of the layer
  glm::ivec2 windowSize_{0, 0};    // of the frame being drawn
  std::uint64_t framesRendered_ = 0;
  bool mayUseLayer_ = false;  // this frame's first camera may draw from the layer
  // The camera being drawn: from the layer (Reuse, Rebuild) or not, in parts or not.
  SettledLayer::Plan plan_ = SettledLayer::Plan::Direct;
  const LayerTarget* layerUnder_ = nullptr;      // whose depth the pictures test against
  ShaderProgram blobOverLayer_;                  // shadow blobs hidden by the layer's depth texture
  bool tracksDepth_ = false;                     // marks where depth is written over the layer's
  std::vector<FrameDamage::Rect> lastLiveArea_;  // drawn over the layer last frame
  // Tiles where the window's depth may differ from the layer's: written over, or never put
  // back since a frame drawn whole.
  TileMask staleDepth_{glm::ivec2(0), FrameDamage::TILE};
  glm::ivec2 staleDepthSize_{0, 0};
  // The screen area of each member of the layer, as it was drawn into it.
  std::unordered_map<ItemId, FrameDamage::Rect> memberArea_;
  // On a Rebuild over the last layer: only the tiles where it changes are drawn again.
  bool patchLayer_ = false;
  TileMask layerChanges_{glm::ivec2(0), FrameDamage::TILE};
  int settledObjects_ = 0;
  int picturesDrawn_ = 0;
};

}  // namespace liftload
