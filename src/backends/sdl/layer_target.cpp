/*
 * Builds an offscreen framebuffer whose colour and depth storage follow the window's formats, and
 * blits it back into the window. Create queries the window, picks the formats, attaches the
 * buffers and accepts the target only after a trial copy raises no GL error. From then on drawing
 * goes into the layer after Bind, and CopyToWindow brings it over and leaves the window bound.
 * Everything here acts on the current GL context, including its framebuffer binding and error
 * flags.
 */
#include "backends/sdl/layer_target.h"

namespace liftload {

namespace {

struct WindowFormats {
  GLint samples = 0;
  GLint alphaBits = 0;
  GLint depthBits = 0;
  GLint depthType = GL_NONE;  // GL_UNSIGNED_NORMALIZED or GL_FLOAT
  GLint stencilBits = 0;
};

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

WindowFormats QueryWindowFormats() {
  WindowFormats formats;
  // Framebuffer 0 is the window's own; the queries below read whichever framebuffer is bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &formats.samples);
  formats.alphaBits = AttachmentValue(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
  formats.depthBits = AttachmentValue(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  formats.depthType = AttachmentValue(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE);
  formats.stencilBits = AttachmentValue(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
  return formats;
}

// A depth copy needs the same depth bits and number type on both sides; 0 when there is no
// format to match.
GLenum DepthFormat(const WindowFormats& formats) {
  // 24 depth bits with 8 stencil bits take the packed format; other windows with stencil bits get
  // 0, which makes Create return nullptr.
  if (formats.stencilBits == 8 && formats.depthBits == 24) {
    return GL_DEPTH24_STENCIL8;
  }
  if (formats.stencilBits != 0) {
    return 0;
  }
  switch (formats.depthBits) {
    case 16:
      return GL_DEPTH_COMPONENT16;
    case 24:
      return GL_DEPTH_COMPONENT24;
    case 32:
      // The bit count alone does not tell a float depth from an integer one, so the component type
      // decides.
      return formats.depthType == GL_FLOAT ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT32;
    default:
      return 0;
  }
}

GlObject Storage(GLenum format, glm::ivec2 size) {
  GlObject buffer = GlObject::Renderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.id());
  glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return buffer;
}

void ClearErrors() {
  // glGetError hands out one recorded flag per call, so it is asked until none is left.
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

std::unique_ptr<LayerTarget> LayerTarget::Create(glm::ivec2 size) {
  ClearErrors();
  WindowFormats formats = QueryWindowFormats();
  GLenum depthFormat = DepthFormat(formats);
  if (formats.samples != 0 || depthFormat == 0 || size.x <= 0 || size.y <= 0) {
    ClearErrors();  // a query the driver did not know must not be blamed on a later call
    return nullptr;
  }
  GlObject color = Storage(formats.alphaBits > 0 ? GL_RGBA8 : GL_RGB8, size);
  GlObject depth = Storage(depthFormat, size);
  GlObject framebuffer = GlObject::Framebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.id());
  // The packed format carries stencil too and goes to the combined attachment point.
  GLenum depthAttachment =
      depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachment, GL_RENDERBUFFER, depth.id());
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The window is bound again before the result is judged, so drawing goes there even when Create
  // gives up.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR || !complete) {
    return nullptr;
  }
  std::unique_ptr<LayerTarget> target(
      new LayerTarget(size, std::move(framebuffer), std::move(color), std::move(depth)));
  // The window's formats are only known to the driver: one trial copy tells (it lands in a
  // frame that is about to be drawn over).
  if (!target->CopyToWindow({{0, 0, size.x, size.y}})) {
    return nullptr;
  }
  return target;
}

LayerTarget::LayerTarget(glm::ivec2 size, GlObject framebuffer, GlObject color, GlObject depth)
    : size_(size),
      framebuffer_(std::move(framebuffer)),
      color_(std::move(color)),
      depth_(std::move(depth)) {}

void LayerTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
}

bool LayerTarget::CopyToWindow(const std::vector<glm::ivec4>& depthRects) const {
  // Errors raised earlier must not make this copy look refused.
  ClearErrors();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // An enabled scissor test clips blits too, so it decides how much of the window is filled.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  for (const glm::ivec4& rect : depthRects) {
    // The blit takes corners, not sizes: (10, 20, 30, 40) runs from (10, 20) to (40, 60). Depth
    // can only be copied with GL_NEAREST.
    int x1 = rect.x + rect.z;
    int y1 = rect.y + rect.w;
    glBlitFramebuffer(rect.x, rect.y, x1, y1, rect.x, rect.y, x1, y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  }
  // GL_FRAMEBUFFER sets the read and draw targets together, which ends the split made above.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace liftload
