#include "backends/gl/software_frame_cache.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "backends/gl/cache_shaders.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/scene_painter.h"
#include "backends/gl/scene_shaders.h"
#include "platform/mesh.h"

namespace liftload {

SoftwareFrameCache::SoftwareFrameCache(const RenderPolicy& policy)
    : FrameCache(policy),
      blobBounds_(Mesh::Plane({1.0f, 1.0f}).bounds()),
      blobOverLayer_(SceneShaders::LIT_VERTEX,
                     std::string(CacheShaders::LAYER_DEPTH_TEST) + SceneShaders::BLOB_FRAGMENT) {
  // Without it the shadows could not lie over the layer: everything is drawn live instead.
  layerRefused_ = !blobOverLayer_.ok();
  // Without pictures every object is still drawn, from its meshes.
  std::string noPictures;
  impostors_ = ImpostorRenderer::Create(noPictures);
  if (policy.windowKeepsFrames) {
    presenter_ = SubBufferPresenter::Create(policy.x11Window);
  }
}

// A letterboxed frame is drawn whole: the parts and copies are made for the whole window. Only a
// window found to keep its frames, holding the last one at the same size, is drawn over.
void SoftwareFrameCache::StartFrame(glm::ivec2 size, glm::ivec2 origin, bool wholeWindow,
                                    bool windowHeldLastFrame) {
  bool overLastFrame = policy().partialFrames && wholeWindow && policy().windowKeepsFrames &&
                       windowHeldLastFrame && size == windowSize_;
  damage_ = FrameDamage(size, overLastFrame, origin);
}

void SoftwareFrameCache::BeginFrame(glm::ivec2 drawableSize, glm::ivec2 origin, int cameras,
                                    bool firstClears) {
  uiDamage_.EndFrame(damage_);
  settledObjects_ = 0;
  picturesDrawn_ = 0;
  windowSize_ = drawableSize;
  if (staleDepthSize_ != drawableSize) {
    staleDepthSize_ = drawableSize;
    staleDepth_ = TileMask(drawableSize, FrameDamage::TILE);
    staleDepth_.AddAll();
  }
  // Only the first camera, which clears the whole window, may draw from the layer (making the
  // layer tries a copy into the window, which that camera then draws over). The very first
  // frame is drawn whole anyway, so the layer is made after it: the first picture comes sooner.
  mayUseLayer_ = firstClears && framesRendered_ > 0 && PrepareLayer(drawableSize, origin);
  ++framesRendered_;
  // Drawn again in parts only from one camera's settled layer: what another camera draws over
  // it is not followed.
  if (!mayUseLayer_ || cameras != 1) {
    damage_.MarkWhole();
  }
  // Without a first camera that clears, the window is cleared whole before any camera draws.
  if (!firstClears) {
    damage_.Seal();
  }
}

bool SoftwareFrameCache::PrepareLayer(glm::ivec2 drawableSize, glm::ivec2 windowOrigin) {
  // Away from the window's corner (letterboxed) the layer's copies, made for the whole window,
  // would miss.
  if (!policy().settledLayer || layerRefused_ || windowOrigin != glm::ivec2(0)) {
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

SettledLayer::ViewKey SoftwareFrameCache::ViewKeyOf(const CameraView& camera,
                                                    const glm::mat4& viewProjection,
                                                    const ScenePainter& painter) const {
  SettledLayer::ViewKey key;
  auto add = [&key](const float* values, int count) {
    key.insert(key.end(), values, values + count);
  };
  add(&viewProjection[0][0], 16);
  add(&camera.eye[0], 3);
  add(&camera.background[0], 4);
  std::vector<float> light = painter.LightKey();
  key.insert(key.end(), light.begin(), light.end());
  key.push_back(static_cast<float>(drawableSize_.x));
  key.push_back(static_cast<float>(drawableSize_.y));
  return key;
}

FrameCache::CameraFrame SoftwareFrameCache::Split(const CameraView& camera,
                                                  const glm::mat4& viewProjection,
                                                  std::vector<LitItem> items,
                                                  const std::vector<Blob>& blobs, bool first,
                                                  const ScenePainter& painter) {
  CameraFrame frame;
  std::vector<bool> inLayer;
  plan_ = SettledLayer::Plan::Direct;
  if (mayUseLayer_ && first) {
    plan_ = settled_.Update(ViewKeyOf(camera, viewProjection, painter), items, inLayer);
  }
  patchLayer_ = false;
  if (plan_ == SettledLayer::Plan::Rebuild) {
    NoteLayerArea(items, inLayer, blobs, viewProjection);
  }
  std::vector<LitItem> layerItems;
  for (std::size_t i = 0; i < items.size(); ++i) {
    bool settled = plan_ != SettledLayer::Plan::Direct && inLayer[i];
    (settled ? layerItems : frame.liveItems).push_back(std::move(items[i]));
  }
  settledObjects_ += static_cast<int>(layerItems.size());
  // A settled object's shadow lies still on the floor with it: it goes into the layer too.
  std::unordered_set<ItemId> layerOwners;
  for (const LitItem& item : layerItems) {
    layerOwners.insert(item.id);
  }
  for (const Blob& blob : blobs) {
    if (!layerOwners.contains(blob.id)) {
      frame.liveBlobs.push_back(blob.data);
    } else if (plan_ == SettledLayer::Plan::Rebuild) {
      frame.cachedBlobs.push_back(blob.data);
    }  // else already in the layer's picture
  }
  if (plan_ == SettledLayer::Plan::Rebuild) {
    frame.cachedBatches = MeshBatcher::Build(layerItems);
  }
  return frame;
}

// Impostors whose parts would all be drawn over the layer this frame become pictures; one with
// a part in the layer keeps its meshes, which are drawn once there anyway.
void SoftwareFrameCache::TakeOver(const Frame& frame, const CameraView& camera,
                                  const glm::mat4& view, CameraFrame& split,
                                  ScenePainter& painter) {
  if (!policy().impostors || !impostors_) {
    return;
  }
  impostors_->BeginFrame(camera, painter.LightKey(), windowSize_);
  std::unordered_map<ItemId, const LitItem*> live;
  for (const LitItem& item : split.liveItems) {
    live.emplace(item.id, &item);
  }
  std::vector<ImpostorRenderer::Unit> units = impostors_->Collect(frame, camera, view, live);
  if (units.empty()) {
    return;
  }
  auto paint = [&painter](const std::vector<LitItem>& parts, const glm::mat4& viewProjection,
                          const glm::vec3& eye) {
    painter.PaintPicture(parts, viewProjection, eye);
  };
  std::unordered_set<ItemId> taken;
  for (const ImpostorRenderer::Unit& unit : units) {
    if (impostors_->Place(unit, paint)) {
      taken.insert(unit.parts.begin(), unit.parts.end());
    }
  }
  std::erase_if(split.liveItems, [&taken](const LitItem& item) { return taken.contains(item.id); });
  picturesDrawn_ += impostors_->placed();
  painter.BackToWindow();
}

void SoftwareFrameCache::NoteLayerArea(const std::vector<LitItem>& items,
                                       const std::vector<bool>& inLayer,
                                       const std::vector<Blob>& blobs,
                                       const glm::mat4& viewProjection) {
  TileMask pixels(windowSize_, FrameDamage::TILE);
  std::unordered_map<ItemId, FrameDamage::Rect> area;
  auto join = [&area](ItemId owner, FrameDamage::Rect rect) {
    auto [it, added] = area.try_emplace(owner, rect);
    if (!added) {
      FrameDamage::Rect& was = it->second;
      glm::ivec2 low = glm::min(glm::ivec2(was.x, was.y), glm::ivec2(rect.x, rect.y));
      glm::ivec2 high = glm::max(glm::ivec2(was.x + was.z, was.y + was.w),
                                 glm::ivec2(rect.x + rect.z, rect.y + rect.w));
      was = {low.x, low.y, high.x - low.x, high.y - low.y};
    }
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (inLayer[i]) {
      join(items[i].id, pixels.PixelsOf(items[i].world, viewProjection));
    }
  }
  for (const Blob& blob : blobs) {
    if (area.contains(blob.id)) {
      join(blob.id, pixels.PixelsOf(blobBounds_.Transformed(blob.data.model), viewProjection));
    }
  }
  // The new layer is the last one but where its changed members were drawn, or are now: only
  // those tiles are drawn into it again, and put back in the window.
  patchLayer_ = settled_.patched();
  layerChanges_ = TileMask(windowSize_, FrameDamage::TILE);
  if (patchLayer_) {
    for (ItemId owner : settled_.changedOwners()) {
      for (const auto* where : {&memberArea_, &area}) {
        auto found = where->find(owner);
        if (found != where->end()) {
          layerChanges_.Add(found->second);
        }
      }
    }
  }
  memberArea_ = std::move(area);
}

void SoftwareFrameCache::MarkChanges(const CameraFrame& frame, const glm::mat4& viewProjection) {
  if (plan_ == SettledLayer::Plan::Direct ||
      (plan_ == SettledLayer::Plan::Rebuild && !patchLayer_)) {
    damage_.MarkWhole();  // the layer itself is new, or there is none
  }
  if (patchLayer_) {
    damage_.AddRects(layerChanges_.Rects());
  }
  // Where this frame draws over the layer, and where it did last frame.
  TileMask live(windowSize_, FrameDamage::TILE);
  for (const LitItem& item : frame.liveItems) {
    live.AddBox(item.world, viewProjection);
  }
  for (const InstanceData& blob : frame.liveBlobs) {
    live.AddBox(blobBounds_.Transformed(blob.model), viewProjection);
  }
  if (impostors_ && policy().impostors) {
    impostors_->MarkPlaced(live, viewProjection);
  }
  std::vector<FrameDamage::Rect> area = live.Rects();
  damage_.AddRects(lastLiveArea_);
  damage_.AddRects(area);
  lastLiveArea_ = std::move(area);
  damage_.Seal();
}

void SoftwareFrameCache::DrawBackground(const CameraView& camera, const glm::mat4& viewProjection,
                                        const CameraFrame& frame, ScenePainter& painter) {
  using Plan = SettledLayer::Plan;
  if (plan_ == Plan::Rebuild) {
    DrawLayer(camera, frame, painter);
  }
  bool overLayer = plan_ != Plan::Direct;
  // Drawn again in parts (only the first camera draws over the layer): the layer's colour and
  // depth come back there, and the rest of the window keeps the last frame.
  bool inParts = overLayer && !damage_.whole();
  if (inParts) {
    RestoreLayer(damage_);
  } else if (!overLayer) {
    painter.ClearFor(camera);
  } else if (!layerTarget_->CopyToWindow(
                 LiveRects(frame.liveItems, viewProjection),
                 !frame.liveBlobs.empty() || (impostors_ && impostors_->placed() > 0))) {
    // Not expected once the layer has been made (its first copy was tried then); should the
    // driver refuse later, this frame lacks the settled objects and the next ones are drawn
    // in full.
    layerRefused_ = true;
    settled_.Drop();
    overLayer = false;
    painter.ClearFor(camera);
  }
  // Over the layer, pictures and shadows are hidden by the layer's depth texture, so that the
  // window's depth is only copied back under moving meshes (in parts the window's depth is the
  // layer's wherever the scene shows: put back, or kept from an earlier frame).
  layerUnder_ = overLayer && !inParts ? layerTarget_.get() : nullptr;
  tracksDepth_ = inParts && policy().windowKeepsDepth;
  if (tracksDepth_) {
    MarkDepthWritten(frame, viewProjection);
  } else {
    staleDepth_.AddAll();
  }
}

// Over the layer the blobs are also behind what the layer's depth holds.
void SoftwareFrameCache::DrawBlobs(const std::vector<InstanceData>& blobs, ScenePainter& painter) {
  if (layerUnder_ == nullptr || blobs.empty()) {
    painter.DrawBlobs(blobs, nullptr);
    return;
  }
  blobOverLayer_.Use();
  blobOverLayer_.Set("uLayerDepth", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, layerUnder_->depthTexture());
  painter.DrawBlobs(blobs, &blobOverLayer_);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

// Pictures need no depth of one another (they are drawn from the farthest); only see-through
// meshes, drawn after them, test against it.
void SoftwareFrameCache::DrawTakenOver(const glm::mat4& viewProjection, const CameraFrame& frame,
                                       ScenePainter& painter) {
  if (impostors_ && impostors_->placed() > 0) {
    impostors_->Draw(viewProjection, layerUnder_, SeeThroughArea(frame.liveItems, viewProjection),
                     tracksDepth_ ? &staleDepth_ : nullptr);
    painter.CountDraws(impostors_->draws());
  }
}

void SoftwareFrameCache::EndFrame() {
  damage_.Seal();
  if (!mayUseLayer_) {
    settled_.Drop();
  }
}

bool SoftwareFrameCache::ShowInParts(const std::vector<FrameDamage::Rect>& rects) {
  if (!presenter_ || !policy().partialPresents) {
    return false;
  }
  presenter_->Show(rects);
  return true;
}

std::vector<glm::ivec4> SoftwareFrameCache::LiveRects(const std::vector<LitItem>& liveItems,
                                                      const glm::mat4& viewProjection) const {
  TileMask mask(drawableSize_);
  for (const LitItem& item : liveItems) {
    mask.AddBox(item.world, viewProjection);
  }
  return mask.Rects();
}

TileMask SoftwareFrameCache::SeeThroughArea(const std::vector<LitItem>& liveItems,
                                            const glm::mat4& viewProjection) const {
  TileMask area(windowSize_, FrameDamage::TILE);
  for (const LitItem& item : liveItems) {
    if (item.seeThrough) {
      area.AddBox(item.world, viewProjection);
    }
  }
  return area;
}

void SoftwareFrameCache::DrawLayer(const CameraView& camera, const CameraFrame& frame,
                                   ScenePainter& painter) {
  layerTarget_->Bind();
  if (patchLayer_) {
    std::vector<FrameDamage::Rect> changed = layerChanges_.Rects();
    // One box around them: within it the layer is drawn exactly as drawn whole. (The draws
    // are still made, none of their pixels written, should nothing show: they step through
    // the frame's instances.)
    glm::ivec2 low{changed.empty() ? glm::ivec2(0)
                                   : glm::ivec2(changed.front().x, changed.front().y)};
    glm::ivec2 high = low;
    for (const FrameDamage::Rect& rect : changed) {
      low = glm::min(low, glm::ivec2(rect.x, rect.y));
      high = glm::max(high, glm::ivec2(rect.x + rect.z, rect.y + rect.w));
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(low.x, low.y, high.x - low.x, high.y - low.y);
    layerTarget_->ClearInside({low, high - low}, camera.clearColor ? &camera.background : nullptr);
  } else {
    painter.ClearFor(camera);
  }
  painter.DrawOpaque(frame.cachedBatches);
  painter.DrawBlobs(frame.cachedBlobs, nullptr);
  glDisable(GL_SCISSOR_TEST);
}

void SoftwareFrameCache::RestoreLayer(const FrameDamage& damage) {
  // Where the layer changed, the window's depth is no longer the layer's.
  if (patchLayer_) {
    for (const FrameDamage::Rect& rect : layerChanges_.Rects()) {
      staleDepth_.Add(rect);
    }
  }
  layerTarget_->RestoreInWindow(damage.SceneRectsWhere(staleDepth_));
  // Under the UI's opaque parts the colour is not needed, but the depth is, once: so that the
  // tile holds the layer's depth all over when the UI goes.
  layerTarget_->RestoreDepthInWindow(damage.HiddenRectsWhere(staleDepth_));
  layerTarget_->RestoreColorInWindow(damage.SceneRectsElsewhere(staleDepth_));
  staleDepth_ = staleDepth_.Difference(damage.tiles());
}

void SoftwareFrameCache::MarkDepthWritten(const CameraFrame& frame,
                                          const glm::mat4& viewProjection) {
  for (const LitItem& item : frame.liveItems) {
    if (!item.seeThrough) {
      staleDepth_.AddBox(item.world, viewProjection);
    }
  }
}

}  // namespace liftload
