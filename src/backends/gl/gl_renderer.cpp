/*
 * Draws a frame by walking its cameras: the frame cache splits each camera's items into kept and
 * live ones, and the live ones are batched, uploaded with the kept ones in one buffer and drawn.
 * Upload and draws share a running byte offset, so both must go through the instances in the same
 * order. The cache calls back into the painter methods here, some of which move that offset or
 * leave GL state changed. The frame's light and the current camera's matrix and eye are held as
 * members for those calls.
 */
#include "backends/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "backends/gl/scene_shaders.h"

namespace liftload {

namespace {

constexpr int SWEEP_EVERY_FRAMES = 300;
constexpr float BLOB_ALPHA = 0.32f;
constexpr float BLOB_LIFT = 0.015f;  // above the floor, so the blob does not flicker into it

// A flat disc on the floor under the item's box, a little wider than the box.
InstanceData ShadowBlob(const LitItem& item) {
  const Bounds& bounds = item.world;
  // Extents of 0.2 by 0.3 give a radius of 0.375; 0.1 by 0.1 would give 0.125 and is held at 0.15.
  float radius = std::max(std::max(bounds.extents.x, bounds.extents.z) * 1.25f, 0.15f);
  glm::vec3 centre{bounds.center.x, bounds.min().y + BLOB_LIFT, bounds.center.z};
  glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), centre),
                               glm::vec3(radius * 2.0f, 1.0f, radius * 2.0f));
  LitItem blob;
  blob.model = model;
  // The blob fades with its item: a tint alpha of 0.5 halves 0.32 to 0.16.
  blob.tint = {0.05f, 0.06f, 0.10f, BLOB_ALPHA * item.tint.a};
  return MeshBatcher::Instance(blob);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& whyNot) {
  ShaderProgram lit(SceneShaders::LIT_VERTEX, SceneShaders::LIT_FRAGMENT);
  ShaderProgram blob(SceneShaders::LIT_VERTEX, SceneShaders::BLOB_FRAGMENT);
  if (!lit.ok() || !blob.ok()) {
    whyNot = "scene shaders do not build: " + lit.error() + blob.error();
    return nullptr;
  }
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(lit), std::move(blob)));
}

GlRenderer::GlRenderer(ShaderProgram lit, ShaderProgram blob)
    : lit_(std::move(lit)),
      blob_(std::move(blob)),
      blobQuad_(std::make_shared<const Mesh>(Mesh::Plane({1.0f, 1.0f}))),
      instanceBuffer_(GlObject::Buffer()),
      pictureInstance_(GlObject::Buffer()),
      cache_(FrameCache::Create(RenderPolicy{})) {}

void GlRenderer::SetPolicy(const RenderPolicy& policy) {
  FrameCache::Apply(policy, cache_);
}

void GlRenderer::Render(const Frame& frame, glm::ivec2 drawableSize, glm::ivec2 origin) {
  drawCalls_ = 0;
  windowSize_ = drawableSize;
  windowOrigin_ = origin;
  // The scissor box limits glClear too, so one left on would keep part of the window uncleared.
  glDisable(GL_SCISSOR_TEST);
  viewportOrigin_ = windowOrigin_;
  viewportSize_ = drawableSize;
  glViewport(windowOrigin_.x, windowOrigin_.y, drawableSize.x, drawableSize.y);
  glDepthMask(GL_TRUE);
  lighting_ = frame.light;
  const FrameList<CameraView>& cameras = frame.cameras;
  bool firstClears = !cameras.empty() && cameras[0].clearColor;
  cache_->BeginFrame(drawableSize, origin, static_cast<int>(cameras.size()), firstClears);
  // Without a camera, or with a first one that keeps the colour, the window gets its base colour
  // here; glClear ignores the viewport, so this reaches beyond the game's part of the window.
  if (!firstClears) {
    glClearColor(emptyBackground.r, emptyBackground.g, emptyBackground.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraView& camera : cameras) {
    // The first camera is told by its address, so the loop variable has to stay a reference.
    RenderCamera(frame, camera, &camera == cameras.begin());
  }
  cache_->EndFrame();
  if (++framesSinceSweep_ >= SWEEP_EVERY_FRAMES) {
    framesSinceSweep_ = 0;
    meshes_.Sweep();
  }
}

// Twelve floats, three for each of four vectors. The direction goes in unnormalised, so a change
// of its length alone also changes the key.
std::vector<float> GlRenderer::LightKey() const {
  std::vector<float> key;
  for (const glm::vec3& light :
       {lighting_.toLight, lighting_.lightColor, lighting_.skyColor, lighting_.groundColor}) {
    key.insert(key.end(), &light[0], &light[0] + 3);
  }
  return key;
}

void GlRenderer::RenderCamera(const Frame& frame, const CameraView& camera, bool first) {
  const glm::mat4& view = camera.view;
  glm::mat4 viewProjection = camera.projection * view;
  UseViewport(camera.viewport);
  std::vector<LitItem> items;
  std::vector<Blob> blobs;
  CollectItems(frame, camera, items, blobs);
  // Split fills the live items that TakeOver then removes from, and MarkChanges needs the result
  // of both, so the three calls keep this order.
  CameraFrame split = cache_->Split(camera, viewProjection, std::move(items), blobs, first, *this);
  cache_->TakeOver(frame, camera, view, split, *this);
  if (first) {
    cache_->MarkChanges(split, viewProjection);
  }
  DrawCamera(camera, viewProjection, split);
}

// Batch, background, opaque, blobs, what the cache took over, see-through.
void GlRenderer::DrawCamera(const CameraView& camera, const glm::mat4& viewProjection,
                            CameraFrame& split) {
  std::vector<MeshBatch> batches = MeshBatcher::Build(split.liveItems);
  // Upload and uniforms come before DrawBackground, which may already draw cached batches from the
  // front of the buffer.
  UploadInstances(split, batches);
  SetSceneUniforms(camera, viewProjection);
  cache_->DrawBackground(camera, viewProjection, split, *this);
  DrawOpaque(batches);
  // Shadows lie on the floor under the pictures of those who cast them.
  cache_->DrawBlobs(split.liveBlobs, *this);
  cache_->DrawTakenOver(viewProjection, split, *this);
  DrawSeeThrough(batches);
}

// The camera's part of the game's screen (top-left origin) in the window's GL pixels.
void GlRenderer::UseViewport(const Rect& viewport) {
  const bool none = viewport.width <= 0.0f || viewport.height <= 0.0f;
  // Flips y: in a window 720 high, a viewport at y 100 and 200 high starts 720 - 100 - 200 = 420
  // pixels from the bottom.
  const glm::ivec2 low{static_cast<int>(std::lround(viewport.x)),
                       static_cast<int>(std::lround(static_cast<float>(windowSize_.y) - viewport.y -
                                                    viewport.height))};
  const glm::ivec2 size{static_cast<int>(std::lround(viewport.width)),
                        static_cast<int>(std::lround(viewport.height))};
  // A viewport without width or height means the game's whole part of the window.
  viewportOrigin_ = none ? windowOrigin_ : windowOrigin_ + low;
  viewportSize_ = none ? windowSize_ : size;
  glViewport(viewportOrigin_.x, viewportOrigin_.y, viewportSize_.x, viewportSize_.y);
}

// Blended, writing no depth, last.
void GlRenderer::DrawSeeThrough(const std::vector<MeshBatch>& batches) {
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  lit_.Use();
  DrawBatches(batches, true);
  // Depth writes go back on because glClear leaves the depth buffer alone while they are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// A picture is lit as the scene is; its parts are few, so each is its own draw.
void GlRenderer::PaintPicture(const std::vector<LitItem>& parts, const glm::mat4& viewProjection,
                              const glm::vec3& eye) {
  // This overwrites the lit program's camera uniforms, so SetSceneUniforms must run again before
  // scene meshes are drawn with it.
  SetLitUniforms(lit_, viewProjection, eye);
  UseOpaqueState();
  for (const LitItem& part : parts) {
    InstanceData instance = MeshBatcher::Instance(part);
    glBindBuffer(GL_ARRAY_BUFFER, pictureInstance_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(InstanceData), &instance, GL_STREAM_DRAW);
    // Pictures draw from their own buffer at offset 0, which leaves instanceOffset_ untouched.
    meshes_.Get(part.mesh).DrawInstances(pictureInstance_.id(), 0, 1);
    ++drawCalls_;
  }
}

void GlRenderer::BackToWindow() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The viewport belongs to the context, not to the framebuffer, so binding the window does not
  // bring it back.
  glViewport(viewportOrigin_.x, viewportOrigin_.y, viewportSize_.x, viewportSize_.y);
}

void GlRenderer::SetSceneUniforms(const CameraView& camera, const glm::mat4& viewProjection) {
  // Kept for DrawBlobs, which may have to set up a program the cache passes in.
  viewProjection_ = viewProjection;
  eye_ = camera.eye;
  for (const ShaderProgram* program : {&lit_, &blob_}) {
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
  // Compared by address: only lit_ itself is lit, and any other program gets 1.
  program.Set("uUnlit", &program == &lit_ ? 0.0f : 1.0f);
}

void GlRenderer::ClearFor(const CameraView& camera) {
  glDepthMask(GL_TRUE);
  if (camera.clearColor) {
    const glm::vec4& bg = camera.background;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The colour stays so that this camera draws over the earlier picture; the depth goes so that
    // earlier depth cannot hide it.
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

void GlRenderer::DrawOpaque(const std::vector<MeshBatch>& batches) {
  UseOpaqueState();
  DrawBatches(batches, false);
}

void GlRenderer::CollectItems(const Frame& frame, const CameraView& camera,
                              std::vector<LitItem>& items, std::vector<Blob>& blobs) const {
  items.reserve(camera.itemCount);
  // The camera's range must lie within frame.items; nothing here checks it.
  for (std::size_t i = camera.firstItem; i < camera.firstItem + camera.itemCount; ++i) {
    const LitItem& item = frame.items[i];
    items.push_back(item);
    if (item.castsShadowBlob) {
      blobs.push_back({ShadowBlob(item), item.id});
    }
  }
}

// In the order they are drawn: the cache's batches and blobs, the opaque batches, the blobs,
// then the see-through batches.
void GlRenderer::UploadInstances(const CameraFrame& split, const std::vector<MeshBatch>& batches) {
  staging_.clear();
  instanceOffset_ = 0;
  auto append = [this](const std::vector<MeshBatch>& from, bool transparent) {
    for (const MeshBatch& batch : from) {
      if (batch.transparent == transparent) {
        staging_.insert(staging_.end(), batch.instances.begin(), batch.instances.end());
      }
    }
  };
  // Only opaque cached batches are uploaded, matching DrawOpaque, which skips see-through ones.
  // Each instance uploaded here has to be drawn before the live ones, or later draws read from the
  // wrong offset.
  append(split.cachedBatches, false);
  staging_.insert(staging_.end(), split.cachedBlobs.begin(), split.cachedBlobs.end());
  append(batches, false);
  staging_.insert(staging_.end(), split.liveBlobs.begin(), split.liveBlobs.end());
  append(batches, true);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  std::size_t bytes = staging_.size() * sizeof(InstanceData);
  if (bytes > instanceCapacity_) {
    // The buffer never shrinks and at least doubles: from 1000 bytes, a need of 1200 gives 2000
    // and a need of 5000 gives 5000.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
  }
  // Orphaning the old storage lets the driver keep drawing from it while we fill the new one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
}

void GlRenderer::DrawBatches(const std::vector<MeshBatch>& batches, bool transparent) {
  for (const MeshBatch& batch : batches) {
    // A skipped batch does not move the offset, since its instances lie in another stretch of the
    // buffer.
    if (batch.transparent != transparent) {
      continue;
    }
    int count = static_cast<int>(batch.instances.size());
    meshes_.Get(batch.mesh).DrawInstances(instanceBuffer_.id(), instanceOffset_, count);
    // After a batch of three instances the next one starts 3 * sizeof(InstanceData) further on.
    instanceOffset_ += batch.instances.size() * sizeof(InstanceData);
    ++drawCalls_;
  }
}

// Blended over the floor, writing no depth, behind what the target's depth holds.
void GlRenderer::DrawBlobs(const std::vector<InstanceData>& blobs, const ShaderProgram* program) {
  // Returning early is harmless to the offset, as an empty list uploaded nothing.
  if (blobs.empty()) {
    return;
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // A negative offset pulls the blob towards the viewer in depth, so it passes the test against
  // the floor it almost touches.
  glPolygonOffset(-1.0f, -4.0f);
  if (program != nullptr) {
    // blob_ already has this camera's uniforms from SetSceneUniforms; a program from the cache
    // gets them here, with uUnlit at 1.
    SetLitUniforms(*program, viewProjection_, eye_);
  } else {
    blob_.Use();
  }
  glEnable(GL_DEPTH_TEST);
  meshes_.Get(blobQuad_).DrawInstances(instanceBuffer_.id(), instanceOffset_,
                                       static_cast<int>(blobs.size()));
  // Blending stays on and depth writes off after this; UseOpaqueState sets both again for opaque
  // meshes.
  glDisable(GL_POLYGON_OFFSET_FILL);
  instanceOffset_ += blobs.size() * sizeof(InstanceData);
  ++drawCalls_;
}

}  // namespace liftload
