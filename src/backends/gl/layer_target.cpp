#include "backends/gl/layer_target.h"

#include <algorithm>
#include <cmath>

#include "backends/gl/cache_shaders.h"

namespace liftload {

namespace {

// Rows of ClearInside's box written at a time, so that its buffers stay small.
constexpr int CLEAR_BAND_ROWS = 32;

// As the rasteriser turns a clear colour into the bytes of an 8-bit channel: the nearest, ties
// to even.
std::uint8_t UnormByte(float value) {
  return static_cast<std::uint8_t>(std::lrint(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void ClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// 0 for an attachment the window does not have (asking its size would be an error).
GLint AttachmentValue(GLenum attachment, GLenum pname) {
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  if (type == GL_NONE) {
    return 0;
  }
  GLint value = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, pname, &value);
  return value;
}

GlObject ColorTexture(bool alpha, glm::ivec2 size) {
  GlObject texture = GlObject::Texture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA8 : GL_RGB8, size.x, size.y, 0,
               alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// Floats keep every depth the rasteriser wrote, so the copy gives back exactly what drawing
// straight into the window would have left.
GlObject DepthTexture(glm::ivec2 size) {
  GlObject texture = GlObject::Texture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size.x, size.y, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace

std::unique_ptr<LayerTarget> LayerTarget::Create(glm::ivec2 size) {
  ClearErrors();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  bool alpha = AttachmentValue(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) > 0;
  ShaderProgram restore(CacheShaders::LAYER_RESTORE_VERTEX, CacheShaders::LAYER_RESTORE_FRAGMENT);
  ShaderProgram restoreColor(CacheShaders::LAYER_COLOR_VERTEX, CacheShaders::LAYER_COLOR_FRAGMENT);
  if (samples != 0 || size.x <= 0 || size.y <= 0 || !restore.ok() || !restoreColor.ok()) {
    ClearErrors();  // a query the driver did not know must not be blamed on a later call
    return nullptr;
  }
  GlObject color = ColorTexture(alpha, size);
  GlObject depth = DepthTexture(size);
  GlObject framebuffer = GlObject::Framebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id(), 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.id(), 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glClear(GL_COLOR_BUFFER_BIT |
            GL_DEPTH_BUFFER_BIT);  // the trial copy below copies something defined
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR || !complete) {
    return nullptr;
  }
  std::unique_ptr<LayerTarget> target(new LayerTarget(size, std::move(framebuffer),
                                                      std::move(color), std::move(depth),
                                                      std::move(restore), std::move(restoreColor)));
  // Whether the window takes the copy is only known to the driver: one trial copy tells (it
  // lands in a frame that is about to be drawn over).
  if (!target->CopyToWindow({{0, 0, size.x, size.y}})) {
    return nullptr;
  }
  return target;
}

LayerTarget::LayerTarget(glm::ivec2 size, GlObject framebuffer, GlObject color, GlObject depth,
                         ShaderProgram restore, ShaderProgram restoreColor)
    : size_(size),
      framebuffer_(std::move(framebuffer)),
      color_(std::move(color)),
      depth_(std::move(depth)),
      restore_(std::move(restore)),
      restoreColor_(std::move(restoreColor)),
      rectVertexArray_(GlObject::VertexArray()),
      rectBuffer_(GlObject::Buffer()) {
  glBindVertexArray(rectVertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, rectBuffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glBindVertexArray(0);
}

void LayerTarget::ClearInside(glm::ivec4 box, const glm::vec4* background) const {
  glm::ivec2 low = glm::max(glm::ivec2(box.x, box.y), glm::ivec2(0));
  glm::ivec2 high = glm::min(glm::ivec2(box.x + box.z, box.y + box.w), size_);
  if (high.x <= low.x || high.y <= low.y) {
    return;
  }
  int width = high.x - low.x;
  auto bandTexels = static_cast<std::size_t>(width * std::min(CLEAR_BAND_ROWS, high.y - low.y));
  clearDepths_.assign(bandTexels, 1.0f);
  clearColors_.clear();
  if (background != nullptr) {
    std::uint8_t texel[4] = {UnormByte(background->r), UnormByte(background->g),
                             UnormByte(background->b), 255};
    for (std::size_t i = 0; i < bandTexels; ++i) {
      clearColors_.insert(clearColors_.end(), texel, texel + 4);
    }
  }
  for (int y = low.y; y < high.y; y += CLEAR_BAND_ROWS) {
    int rows = std::min(CLEAR_BAND_ROWS, high.y - y);
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    glTexSubImage2D(GL_TEXTURE_2D, 0, low.x, y, width, rows, GL_DEPTH_COMPONENT, GL_FLOAT,
                    clearDepths_.data());
    if (background != nullptr) {
      glBindTexture(GL_TEXTURE_2D, color_.id());
      glTexSubImage2D(GL_TEXTURE_2D, 0, low.x, y, width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                      clearColors_.data());
    }
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

void LayerTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
}

bool LayerTarget::CopyToWindow(const std::vector<glm::ivec4>& depthRects, bool clearDepth) const {
  ClearErrors();
  // Drawn as the colour is put back in parts rather than blitted: a blit between the layer's
  // format and the window's would make the software rasteriser compile shaders of its own for
  // it, kept for the life of the context.
  RestoreColorInWindow({{0, 0, size_.x, size_.y}});
  // A clear of the whole depth costs a software rasteriser a fill of memory, far less than
  // copying depth, but still about a millisecond: only when something needs it.
  if (clearDepth) {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  Restore(depthRects, false);
  return glGetError() == GL_NO_ERROR;
}

void LayerTarget::Restore(const std::vector<glm::ivec4>& rects, bool color) const {
  if (rects.empty()) {
    return;
  }
  GLsizei corners = UploadRects(rects);
  restore_.Use();
  restore_.Set("uColor", 0);
  restore_.Set("uDepth", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, depth_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_.id());
  if (!color) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  }
  DrawRects(restore_, corners);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void LayerTarget::RestoreInWindow(const std::vector<glm::ivec4>& rects) const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Restore(rects, true);
}

void LayerTarget::RestoreColorInWindow(const std::vector<glm::ivec4>& rects) const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (rects.empty()) {
    return;
  }
  GLsizei corners = UploadRects(rects);
  restoreColor_.Use();
  restoreColor_.Set("uColor", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_.id());
  DrawRects(restoreColor_, corners, false);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void LayerTarget::RestoreDepthInWindow(const std::vector<glm::ivec4>& rects) const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Restore(rects, false);
}

GLsizei LayerTarget::UploadRects(const std::vector<glm::ivec4>& rects) const {
  rectCorners_.clear();
  glm::vec2 toClip = 2.0f / glm::vec2(size_);
  for (const glm::ivec4& rect : rects) {
    glm::vec2 from = glm::vec2(rect.x, rect.y) * toClip - 1.0f;
    glm::vec2 to = glm::vec2(rect.x + rect.z, rect.y + rect.w) * toClip - 1.0f;
    rectCorners_.insert(rectCorners_.end(), {from, {to.x, from.y}, to, from, to, {from.x, to.y}});
  }
  glBindVertexArray(rectVertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, rectBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rectCorners_.size() * sizeof(glm::vec2)),
               rectCorners_.data(), GL_STREAM_DRAW);
  return static_cast<GLsizei>(rectCorners_.size());
}

void LayerTarget::DrawRects(const ShaderProgram& program, GLsizei corners, bool writeDepth) const {
  program.Use();
  glBindVertexArray(rectVertexArray_.id());
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  if (writeDepth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
  } else {
    glDisable(GL_DEPTH_TEST);  // which writes no depth either
  }
  glDrawArrays(GL_TRIANGLES, 0, corners);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace liftload
