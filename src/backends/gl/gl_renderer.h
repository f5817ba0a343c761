#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gl/frame_damage.h"
#include "backends/gl/gl_object.h"
#include "backends/gl/gpu_mesh_cache.h"
#include "backends/gl/impostor_renderer.h"
#include "backends/gl/layer_target.h"
#include "backends/gl/mesh_batcher.h"
#include "backends/gl/settled_layer.h"
#include "backends/gl/shader_program.h"
#include "platform/render/frame.h"

namespace liftload {

// Draws the 3D scene of a frame, camera after camera: each of a camera's lit items tinted by
// its colour, in the frame's light; soft shadow blobs under the items that ask for one;
// see-through items last, back to front. Draws are
// instanced per mesh (MeshBatcher). What stands still under the first camera is drawn once and
// copied back each frame (SettledLayer), where the window allows it. Where the window still
// holds the last frame, a frame over an unchanged layer is drawn again only where something
// moved (FrameDamage).
class GlRenderer {
 public:
  // Compiles the shaders; nullptr with the reason when they do not build.
  static std::unique_ptr<GlRenderer> Create(std::string& whyNot);

  // Marks in damage what of the frame's scene differs from the last frame, seals it, and draws
  // the scene where it says.
  void Render(const Frame& scene, glm::ivec2 drawableSize, FrameDamage& damage);

  glm::vec4 emptyBackground{0.93f, 0.91f, 0.87f, 1.0f};  // when no camera is on
  // Off: every object is drawn every frame (to compare pictures, or to measure).
  bool useSettledLayer = true;
  // Off: impostors are drawn from their meshes like everything else.
  bool useImpostors = true;
  // The window's depth holds between frames what the last one left there (as its colour does
  // where frames are drawn in parts): then, where nothing wrote depth over the layer's since it
  // was put back, a frame drawn in parts puts back the layer's colour alone.
  bool windowKeepsDepth = false;
  // Where the game's screen starts in the window, GL pixels from the lower-left corner. Away
  // from the corner the settled layer is not used (its copies are made for the whole window).
  glm::ivec2 windowOrigin{0, 0};
  // Draw calls of the last Render (instanced draws count once).
  int drawCalls() const { return drawCalls_; }
  // Objects of the last Render that came from the settled layer.
  int settledObjects() const { return settledObjects_; }
  // Objects of the last Render drawn as pictures (impostors).
  int impostorsDrawn() const { return impostorsDrawn_; }

 private:
  GlRenderer(ShaderProgram lit, ShaderProgram blob, ShaderProgram blobOverLayer,
             std::unique_ptr<ImpostorRenderer> impostors);

  // A shadow blob and the renderer it lies under.
  struct Blob {
    InstanceData data;
    const void* owner = nullptr;
  };

  // One camera's frame split between the settled layer and what is drawn over it.
  struct CameraFrame {
    SettledLayer::Plan plan = SettledLayer::Plan::Direct;
    std::vector<DrawItem> layerItems;
    std::vector<DrawItem> liveItems;
    std::vector<InstanceData> layerBlobs;
    std::vector<InstanceData> liveBlobs;
  };

  // damage: for the first camera, to be sealed; nullptr for those that follow.
  void RenderCamera(const Frame& scene, const CameraView& camera, bool mayUseLayer,
                    FrameDamage* damage);
  // Where this frame draws over the layer, and where it did last frame, go into damage.
  void MarkLiveArea(const CameraFrame& frame, const glm::mat4& viewProjection, FrameDamage& damage);
  CameraFrame SplitByLayer(const CameraView& camera, const glm::mat4& viewProjection,
                           bool mayUseLayer, std::vector<DrawItem> items,
                           const std::vector<Blob>& blobs);
  void DrawFrame(const CameraView& camera, const glm::mat4& viewProjection, CameraFrame& frame,
                 const FrameDamage* damage);
  void TakeImpostors(const Frame& scene, const CameraView& camera, const glm::mat4& view,
                     CameraFrame& frame);
  void PaintPicture(const std::vector<DrawItem>& parts, const glm::mat4& viewProjection,
                    const glm::vec3& eye);
  std::vector<float> LightKey() const;
  void CollectItems(const Frame& scene, const CameraView& camera, std::vector<DrawItem>& items,
                    std::vector<Blob>& blobs) const;
  bool PrepareLayer(glm::ivec2 drawableSize);
  SettledLayer::ViewKey ViewKeyOf(const CameraView& camera, const glm::mat4& viewProjection) const;
  void SetSceneUniforms(const CameraView& camera, const glm::mat4& viewProjection);
  void SetLitUniforms(const ShaderProgram& program, const glm::mat4& viewProjection,
                      const glm::vec3& eye) const;
  void UseOpaqueState() const;
  void ClearFor(const CameraView& camera);
  std::vector<glm::ivec4> LiveRects(const std::vector<DrawItem>& liveItems,
                                    const glm::mat4& viewProjection) const;
  void DrawImpostors(const glm::mat4& viewProjection, const LayerTarget* layer,
                     const TileMask& depthWanted, TileMask* depthWritten);
  // Where see-through meshes are drawn this frame, over the rest.
  TileMask SeeThroughArea(const std::vector<DrawItem>& liveItems,
                          const glm::mat4& viewProjection) const;
  // Puts the layer back where the frame is drawn again: colour and depth in the tiles whose
  // depth is stale, colour alone elsewhere.
  void RestoreLayer(const FrameDamage& damage);
  // Where this frame's moving meshes write depth over the layer's, to be put back by a later
  // frame (pictures mark their own).
  void MarkDepthWritten(const CameraFrame& frame, const glm::mat4& viewProjection);
  void UploadInstances(const std::vector<MeshBatch>& layerBatches,
                       const std::vector<InstanceData>& layerBlobs,
                       const std::vector<MeshBatch>& batches,
                       const std::vector<InstanceData>& blobs);
  void DrawOpaque(const std::vector<MeshBatch>& batches, std::size_t& offset);
  void DrawBatches(const std::vector<MeshBatch>& batches, bool transparent, std::size_t& offset);
  void DrawBlobs(const std::vector<InstanceData>& blobs, std::size_t& offset,
                 const LayerTarget* layer);

  SceneLight lighting_;  // the frame's
  ShaderProgram lit_;
  ShaderProgram blob_;
  ShaderProgram blobOverLayer_;  // hidden by the settled layer's depth texture
  GpuMeshCache meshes_;
  std::shared_ptr<const Mesh> blobQuad_;
  GlObject instanceBuffer_;
  GlObject pictureInstance_;  // the one part a picture's draw takes at a time
  std::size_t instanceCapacity_ = 0;
  std::vector<InstanceData> staging_;
  int drawCalls_ = 0;
  int settledObjects_ = 0;
  int impostorsDrawn_ = 0;
  int framesSinceSweep_ = 0;
  std::uint64_t framesRendered_ = 0;
  glm::ivec2 drawableSize_{0, 0};  // of the layer
  glm::ivec2 windowSize_{0, 0};    // of the frame being drawn
  SettledLayer settled_;
  std::unique_ptr<LayerTarget> layerTarget_;
  bool layerRefused_ = false;  // the window cannot take the layer's copy: always draw directly
  std::vector<FrameDamage::Rect> lastLiveArea_;  // drawn over the layer last frame
  // Tiles where the window's depth may differ from the layer's: written over, or never put
  // back since a frame drawn whole.
  TileMask staleDepth_{glm::ivec2(0), FrameDamage::TILE};
  glm::ivec2 staleDepthSize_{0, 0};
  std::unique_ptr<ImpostorRenderer> impostors_;  // nullptr where its shaders do not build
};

}  // namespace liftload
