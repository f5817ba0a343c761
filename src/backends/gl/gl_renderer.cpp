#include "backends/gl/gl_renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>
#include <unordered_set>

#include "backends/gl/scene_shaders.h"
#include "backends/gl/tile_mask.h"

namespace liftload {

namespace {

constexpr int SWEEP_EVERY_FRAMES = 300;
constexpr float BLOB_ALPHA = 0.32f;
constexpr float BLOB_LIFT = 0.015f;  // above the floor, so the blob does not flicker into it

// A flat disc on the floor under the item's box, a little wider than the box.
InstanceData ShadowBlob(const LitItem& item) {
  const Bounds& bounds = item.world;
  float radius = std::max(std::max(bounds.extents.x, bounds.extents.z) * 1.25f, 0.15f);
  glm::vec3 centre{bounds.center.x, bounds.min().y + BLOB_LIFT, bounds.center.z};
  glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), centre),
                               glm::vec3(radius * 2.0f, 1.0f, radius * 2.0f));
  DrawItem blob{nullptr, model, {0.05f, 0.06f, 0.10f, BLOB_ALPHA * item.tint.a}};
  return MeshBatcher::Instance(blob);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& whyNot) {
  ShaderProgram lit(SceneShaders::LIT_VERTEX, SceneShaders::LIT_FRAGMENT);
  ShaderProgram blob(SceneShaders::LIT_VERTEX, SceneShaders::BLOB_FRAGMENT);
  ShaderProgram blobOverLayer(
      SceneShaders::LIT_VERTEX,
      std::string(SceneShaders::LAYER_DEPTH_TEST) + SceneShaders::BLOB_FRAGMENT);
  if (!lit.ok() || !blob.ok() || !blobOverLayer.ok()) {
    whyNot = "scene shaders do not build: " + lit.error() + blob.error() + blobOverLayer.error();
    return nullptr;
  }
  // Without impostors every object is still drawn, from its meshes.
  std::string noImpostors;
  std::unique_ptr<ImpostorRenderer> impostors = ImpostorRenderer::Create(noImpostors);
  return std::unique_ptr<GlRenderer>(new GlRenderer(
      std::move(lit), std::move(blob), std::move(blobOverLayer), std::move(impostors)));
}

GlRenderer::GlRenderer(ShaderProgram lit, ShaderProgram blob, ShaderProgram blobOverLayer,
                       std::unique_ptr<ImpostorRenderer> impostors)
    : lit_(std::move(lit)),
      blob_(std::move(blob)),
      blobOverLayer_(std::move(blobOverLayer)),
      blobQuad_(std::make_shared<const Mesh>(Mesh::Plane({1.0f, 1.0f}))),
      instanceBuffer_(GlObject::Buffer()),
      pictureInstance_(GlObject::Buffer()),
      impostors_(std::move(impostors)) {}

void GlRenderer::Render(const Frame& scene, glm::ivec2 drawableSize, FrameDamage& damage) {
  drawCalls_ = 0;
  settledObjects_ = 0;
  impostorsDrawn_ = 0;
  windowSize_ = drawableSize;
  if (staleDepthSize_ != drawableSize) {
    staleDepthSize_ = drawableSize;
    staleDepth_ = TileMask(drawableSize, FrameDamage::TILE);
    staleDepth_.AddAll();
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(windowOrigin.x, windowOrigin.y, drawableSize.x, drawableSize.y);
  glDepthMask(GL_TRUE);
  lighting_ = scene.light;
  const FrameList<CameraView>& cameras = scene.cameras;
  bool firstClears = !cameras.empty() && cameras[0].clearColor;
  // Only the first camera, which clears the whole window, may draw from the layer (making the
  // layer tries a copy into the window, which that camera then draws over). The very first
  // frame is drawn whole anyway, so the layer is made after it: the first picture comes sooner.
  bool mayUseLayer = firstClears && framesRendered_ > 0 && PrepareLayer(drawableSize);
  ++framesRendered_;
  // Drawn again in parts only from one camera's settled layer: what another camera draws over
  // it is not followed.
  if (!mayUseLayer || cameras.size() != 1) {
    damage.MarkWhole();
  }
  if (!firstClears) {
    damage.Seal();
    glClearColor(emptyBackground.r, emptyBackground.g, emptyBackground.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraView& camera : cameras) {
    bool first = &camera == cameras.begin();
    RenderCamera(scene, camera, mayUseLayer && first, first ? &damage : nullptr);
  }
  damage.Seal();
  if (!mayUseLayer) {
    settled_.Drop();
  }
  if (++framesSinceSweep_ >= SWEEP_EVERY_FRAMES) {
    framesSinceSweep_ = 0;
    meshes_.Sweep();
  }
}

bool GlRenderer::PrepareLayer(glm::ivec2 drawableSize) {
  if (!useSettledLayer || layerRefused_ || windowOrigin != glm::ivec2(0)) {
    return false;
  }
  if (drawableSize != drawableSize_) {
    drawableSize_ = drawableSize;
    layerTarget_.reset();
    settled_.Drop();
  }
  if (!layerTarget_) {
    layerTarget_ = LayerTarget::Create(drawableSize);
    layerRefused_ = !layerTarget_;
  }
  return !layerRefused_;
}

SettledLayer::ViewKey GlRenderer::ViewKeyOf(const CameraView& camera,
                                            const glm::mat4& viewProjection) const {
  SettledLayer::ViewKey key;
  auto add = [&key](const float* values, int count) {
    key.insert(key.end(), values, values + count);
  };
  add(&viewProjection[0][0], 16);
  add(&camera.eye[0], 3);
  add(&camera.background[0], 4);
  std::vector<float> light = LightKey();
  key.insert(key.end(), light.begin(), light.end());
  key.push_back(static_cast<float>(drawableSize_.x));
  key.push_back(static_cast<float>(drawableSize_.y));
  return key;
}

std::vector<float> GlRenderer::LightKey() const {
  std::vector<float> key;
  for (const glm::vec3& light :
       {lighting_.toLight, lighting_.lightColor, lighting_.skyColor, lighting_.groundColor}) {
    key.insert(key.end(), &light[0], &light[0] + 3);
  }
  return key;
}

void GlRenderer::RenderCamera(const Frame& scene, const CameraView& camera, bool mayUseLayer,
                              FrameDamage* damage) {
  const glm::mat4& view = camera.view;
  glm::mat4 viewProjection = camera.projection * view;
  std::vector<DrawItem> items;
  std::vector<Blob> blobs;
  CollectItems(scene, camera, items, blobs);
  CameraFrame frame = SplitByLayer(camera, viewProjection, mayUseLayer, std::move(items), blobs);
  settledObjects_ += static_cast<int>(frame.layerItems.size());
  TakeImpostors(scene, camera, view, frame);
  if (damage != nullptr) {
    if (frame.plan != SettledLayer::Plan::Reuse) {
      damage->MarkWhole();  // the layer itself is new, or there is none
    }
    MarkLiveArea(frame, viewProjection, *damage);
    damage->Seal();
  }
  DrawFrame(camera, viewProjection, frame, damage);
}

void GlRenderer::MarkLiveArea(const CameraFrame& frame, const glm::mat4& viewProjection,
                              FrameDamage& damage) {
  TileMask live(windowSize_, FrameDamage::TILE);
  for (const DrawItem& item : frame.liveItems) {
    live.AddBox(item.world, viewProjection);
  }
  Bounds blobBounds = blobQuad_->bounds();
  for (const InstanceData& blob : frame.liveBlobs) {
    live.AddBox(blobBounds.Transformed(blob.model), viewProjection);
  }
  if (impostors_ && useImpostors) {
    impostors_->MarkPlaced(live, viewProjection);
  }
  std::vector<FrameDamage::Rect> area = live.Rects();
  damage.AddRects(lastLiveArea_);
  damage.AddRects(area);
  lastLiveArea_ = std::move(area);
}

GlRenderer::CameraFrame GlRenderer::SplitByLayer(const CameraView& camera,
                                                 const glm::mat4& viewProjection, bool mayUseLayer,
                                                 std::vector<DrawItem> items,
                                                 const std::vector<Blob>& blobs) {
  CameraFrame frame;
  std::vector<bool> inLayer;
  if (mayUseLayer) {
    frame.plan = settled_.Update(ViewKeyOf(camera, viewProjection), items, inLayer);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    bool settled = frame.plan != SettledLayer::Plan::Direct && inLayer[i];
    (settled ? frame.layerItems : frame.liveItems).push_back(std::move(items[i]));
  }
  // A settled object's shadow lies still on the floor with it: it goes into the layer too.
  std::unordered_set<const void*> layerOwners;
  for (const DrawItem& item : frame.layerItems) {
    layerOwners.insert(item.owner);
  }
  for (const Blob& blob : blobs) {
    (layerOwners.contains(blob.owner) ? frame.layerBlobs : frame.liveBlobs).push_back(blob.data);
  }
  return frame;
}

// Impostors whose parts would all be drawn over the layer this frame become pictures; one with
// a part in the layer keeps its meshes, which are drawn once there anyway.
void GlRenderer::TakeImpostors(const Frame& scene, const CameraView& camera, const glm::mat4& view,
                               CameraFrame& frame) {
  if (!useImpostors || !impostors_) {
    return;
  }
  impostors_->BeginFrame(camera, LightKey(), windowSize_);
  std::unordered_map<const void*, const DrawItem*> live;
  for (const DrawItem& item : frame.liveItems) {
    live.emplace(item.owner, &item);
  }
  std::vector<ImpostorRenderer::Unit> units = impostors_->Collect(scene, camera, view, live);
  if (units.empty()) {
    return;
  }
  auto paint = [this](const std::vector<DrawItem>& parts, const glm::mat4& viewProjection,
                      const glm::vec3& eye) { PaintPicture(parts, viewProjection, eye); };
  std::unordered_set<const void*> taken;
  for (const ImpostorRenderer::Unit& unit : units) {
    if (impostors_->Place(unit, paint)) {
      taken.insert(unit.parts.begin(), unit.parts.end());
    }
  }
  std::erase_if(frame.liveItems,
                [&taken](const DrawItem& item) { return taken.contains(item.owner); });
  impostorsDrawn_ += impostors_->placed();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(windowOrigin.x, windowOrigin.y, windowSize_.x, windowSize_.y);
}

// A picture is lit as the scene is; its parts are few, so each is its own draw.
void GlRenderer::PaintPicture(const std::vector<DrawItem>& parts, const glm::mat4& viewProjection,
                              const glm::vec3& eye) {
  SetLitUniforms(lit_, viewProjection, eye);
  UseOpaqueState();
  for (const DrawItem& part : parts) {
    InstanceData instance = MeshBatcher::Instance(part);
    glBindBuffer(GL_ARRAY_BUFFER, pictureInstance_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(InstanceData), &instance, GL_STREAM_DRAW);
    meshes_.Get(part.mesh).DrawInstances(pictureInstance_.id(), 0, 1);
    ++drawCalls_;
  }
}

void GlRenderer::DrawFrame(const CameraView& camera, const glm::mat4& viewProjection,
                           CameraFrame& frame, const FrameDamage* damage) {
  using Plan = SettledLayer::Plan;
  std::vector<MeshBatch> layerBatches;
  if (frame.plan == Plan::Rebuild) {
    layerBatches = MeshBatcher::Build(frame.layerItems);
  } else {
    frame.layerBlobs.clear();  // already in the layer's picture, or drawn below with the rest
  }
  std::vector<MeshBatch> batches = MeshBatcher::Build(frame.liveItems);
  UploadInstances(layerBatches, frame.layerBlobs, batches, frame.liveBlobs);
  SetSceneUniforms(camera, viewProjection);

  std::size_t offset = 0;
  if (frame.plan == Plan::Rebuild) {
    layerTarget_->Bind();
    ClearFor(camera);
    DrawOpaque(layerBatches, offset);
    DrawBlobs(frame.layerBlobs, offset, nullptr);
  }
  bool overLayer = frame.plan != Plan::Direct;
  // Drawn again in parts: the layer's colour and depth come back there, and the rest of the
  // window keeps the last frame.
  bool inParts = overLayer && damage != nullptr && !damage->whole();
  if (inParts) {
    RestoreLayer(*damage);
  } else if (!overLayer) {
    ClearFor(camera);
  } else if (!layerTarget_->CopyToWindow(
                 LiveRects(frame.liveItems, viewProjection),
                 !frame.liveBlobs.empty() || (impostors_ && impostors_->placed() > 0))) {
    // Not expected once the layer has been made (its first copy was tried then); should the
    // driver refuse later, this frame lacks the settled objects and the next ones are drawn
    // in full.
    layerRefused_ = true;
    settled_.Drop();
    overLayer = false;
    ClearFor(camera);
  }
  // Over the layer, pictures and shadows are hidden by the layer's depth texture, so that the
  // window's depth is only copied back under moving meshes (in parts the window's depth is the
  // layer's wherever the scene shows: put back, or kept from an earlier frame).
  const LayerTarget* layer = overLayer && !inParts ? layerTarget_.get() : nullptr;
  bool keepsTrack = inParts && windowKeepsDepth;
  if (keepsTrack) {
    MarkDepthWritten(frame, viewProjection);
  } else {
    staleDepth_.AddAll();
  }
  DrawOpaque(batches, offset);
  // Shadows lie on the floor under the pictures of those who cast them.
  DrawBlobs(frame.liveBlobs, offset, layer);
  DrawImpostors(viewProjection, layer, SeeThroughArea(frame.liveItems, viewProjection),
                keepsTrack ? &staleDepth_ : nullptr);
  // See-through meshes last, blended, writing no depth.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  lit_.Use();
  DrawBatches(batches, true, offset);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// Where a mesh is drawn over the layer this frame, the depth test needs the layer's depth.
std::vector<glm::ivec4> GlRenderer::LiveRects(const std::vector<DrawItem>& liveItems,
                                              const glm::mat4& viewProjection) const {
  TileMask mask(drawableSize_);
  for (const DrawItem& item : liveItems) {
    mask.AddBox(item.world, viewProjection);
  }
  return mask.Rects();
}

void GlRenderer::DrawImpostors(const glm::mat4& viewProjection, const LayerTarget* layer,
                               const TileMask& depthWanted, TileMask* depthWritten) {
  if (impostors_ && impostors_->placed() > 0) {
    impostors_->Draw(viewProjection, layer, depthWanted, depthWritten);
    drawCalls_ += impostors_->draws();
  }
}

// Pictures need no depth of one another (they are drawn from the farthest); only see-through
// meshes, drawn after them, test against it.
TileMask GlRenderer::SeeThroughArea(const std::vector<DrawItem>& liveItems,
                                    const glm::mat4& viewProjection) const {
  TileMask area(windowSize_, FrameDamage::TILE);
  for (const DrawItem& item : liveItems) {
    if (MeshBatcher::IsTransparent(item.color)) {
      area.AddBox(item.world, viewProjection);
    }
  }
  return area;
}

void GlRenderer::RestoreLayer(const FrameDamage& damage) {
  layerTarget_->RestoreInWindow(damage.SceneRectsWhere(staleDepth_));
  // Under the UI's opaque parts the colour is not needed, but the depth is, once: so that the
  // tile holds the layer's depth all over when the UI goes.
  layerTarget_->RestoreDepthInWindow(damage.HiddenRectsWhere(staleDepth_));
  layerTarget_->RestoreColorInWindow(damage.SceneRectsElsewhere(staleDepth_));
  staleDepth_ = staleDepth_.Difference(damage.tiles());
}

void GlRenderer::MarkDepthWritten(const CameraFrame& frame, const glm::mat4& viewProjection) {
  for (const DrawItem& item : frame.liveItems) {
    if (!MeshBatcher::IsTransparent(item.color)) {
      staleDepth_.AddBox(item.world, viewProjection);
    }
  }
}

void GlRenderer::SetSceneUniforms(const CameraView& camera, const glm::mat4& viewProjection) {
  for (const ShaderProgram* program : {&lit_, &blob_, &blobOverLayer_}) {
    SetLitUniforms(*program, viewProjection, camera.eye);
  }
}

// Shadow blobs share the lit vertex shader and take their tint as it is.
void GlRenderer::SetLitUniforms(const ShaderProgram& program, const glm::mat4& viewProjection,
                                const glm::vec3& eye) const {
  program.Use();
  program.Set("uViewProjection", viewProjection);
  program.Set("uCameraPosition", eye);
  program.Set("uToLight", glm::normalize(lighting_.toLight));
  program.Set("uLightColor", lighting_.lightColor);
  program.Set("uSkyColor", lighting_.skyColor);
  program.Set("uGroundColor", lighting_.groundColor);
  program.Set("uUnlit", &program == &lit_ ? 0.0f : 1.0f);
}

void GlRenderer::ClearFor(const CameraView& camera) {
  glDepthMask(GL_TRUE);
  if (camera.clearColor) {
    const glm::vec4& bg = camera.background;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

// The scene's meshes are wound clockwise seen from the front (left-handed space).
void GlRenderer::UseOpaqueState() const {
  lit_.Use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawOpaque(const std::vector<MeshBatch>& batches, std::size_t& offset) {
  UseOpaqueState();
  DrawBatches(batches, false, offset);
}

void GlRenderer::CollectItems(const Frame& scene, const CameraView& camera,
                              std::vector<DrawItem>& items, std::vector<Blob>& blobs) const {
  for (std::size_t i = camera.firstItem; i < camera.firstItem + camera.itemCount; ++i) {
    const LitItem& item = scene.items[i];
    items.push_back({item.mesh, item.model, item.tint, item.viewDepth,
                     glm::length(item.world.size()), item.owner, item.world, item.castsShadowBlob});
    if (item.castsShadowBlob) {
      blobs.push_back({ShadowBlob(item), item.owner});
    }
  }
}

// In the order they are drawn: the layer's batches and blobs, the opaque batches, the blobs,
// then the see-through batches.
void GlRenderer::UploadInstances(const std::vector<MeshBatch>& layerBatches,
                                 const std::vector<InstanceData>& layerBlobs,
                                 const std::vector<MeshBatch>& batches,
                                 const std::vector<InstanceData>& blobs) {
  staging_.clear();
  auto append = [this](const std::vector<MeshBatch>& from, bool transparent) {
    for (const MeshBatch& batch : from) {
      if (batch.transparent == transparent) {
        staging_.insert(staging_.end(), batch.instances.begin(), batch.instances.end());
      }
    }
  };
  append(layerBatches, false);
  staging_.insert(staging_.end(), layerBlobs.begin(), layerBlobs.end());
  append(batches, false);
  staging_.insert(staging_.end(), blobs.begin(), blobs.end());
  append(batches, true);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  std::size_t bytes = staging_.size() * sizeof(InstanceData);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
  }
  // Orphaning the old storage lets the driver keep drawing from it while we fill the new one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
}

void GlRenderer::DrawBatches(const std::vector<MeshBatch>& batches, bool transparent,
                             std::size_t& offset) {
  for (const MeshBatch& batch : batches) {
    if (batch.transparent != transparent) {
      continue;
    }
    int count = static_cast<int>(batch.instances.size());
    meshes_.Get(batch.mesh).DrawInstances(instanceBuffer_.id(), offset, count);
    offset += batch.instances.size() * sizeof(InstanceData);
    ++drawCalls_;
  }
}

// Blended over the floor, writing no depth, behind what the target's depth holds; over a layer
// also behind what the layer's depth holds.
void GlRenderer::DrawBlobs(const std::vector<InstanceData>& blobs, std::size_t& offset,
                           const LayerTarget* layer) {
  if (blobs.empty()) {
    return;
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  if (layer != nullptr) {
    blobOverLayer_.Use();
    blobOverLayer_.Set("uLayerDepth", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layer->depthTexture());
  } else {
    blob_.Use();
  }
  glEnable(GL_DEPTH_TEST);
  meshes_.Get(blobQuad_).DrawInstances(instanceBuffer_.id(), offset,
                                       static_cast<int>(blobs.size()));
  if (layer != nullptr) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  offset += blobs.size() * sizeof(InstanceData);
  ++drawCalls_;
}

}  // namespace liftload
