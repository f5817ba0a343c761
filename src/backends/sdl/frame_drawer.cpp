#include "backends/sdl/frame_drawer.h"

#include <iostream>

#include "backends/gl/frame_cache.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/gl_renderer.h"
#include "backends/gl/shader_program.h"
#include "backends/gl/ui_renderer.h"
#include "backends/sdl/font_set.h"
#include "backends/sdl/png_writer.h"
#include "backends/sdl/text_rasterizer.h"

namespace liftload {

std::unique_ptr<FrameDrawer> FrameDrawer::Create(std::string& whyNot) {
  std::unique_ptr<FrameDrawer> drawer(new FrameDrawer());
  std::vector<std::string> warnings;
  drawer->renderer_ = GlRenderer::Create(whyNot);
  if (drawer->renderer_) {
    drawer->fonts_ = FontSet::Shared(whyNot, warnings);
  }
  if (drawer->fonts_) {
    drawer->ui_ = UiRenderer::Create(std::make_unique<TextRasterizer>(*drawer->fonts_), whyNot);
  }
  for (const std::string& warning : warnings) {
    std::cerr << warning << "\n";
  }
  if (!drawer->renderer_ || !drawer->ui_) {
    return nullptr;
  }
  return drawer;
}

// GL objects go while the window's context is still current.
FrameDrawer::~FrameDrawer() {
  ui_.reset();
  renderer_.reset();
}

void FrameDrawer::SetPolicy(const RenderPolicy& policy) {
  policy_ = policy;
  renderer_->SetPolicy(policy);
  ui_->SetPolicy(policy);
}

void FrameDrawer::Draw(const Frame& frame, glm::ivec2 drawable, glm::ivec2 gameSize,
                       glm::ivec2 glOrigin, bool overLastPicture) {
  bool wholeWindow = gameSize == drawable;
  FrameCache& cache = renderer_->frameCache();
  cache.StartFrame(gameSize, glOrigin, wholeWindow, overLastPicture);
  ui_->Prepare(frame, gameSize, cache.uiDamage());
  renderer_->Render(frame, gameSize, glOrigin);
  const std::vector<glm::ivec4>* parts = cache.partsDrawn();
  ui_->Draw(glOrigin, parts);
  lastDrawnFraction_ = cache.drawnFraction();
  lastDamage_ = parts == nullptr || !wholeWindow ? std::nullopt : std::optional(*parts);
  ++drawsSinceShown_;
  ++framesDrawn_;
}

// A frame drawn in parts is shown in those parts, where the window can; what did not change
// is on the screen already. After a frame drawn but not shown (a screenshot's), the parts of
// the last one would not tell all that changed on the screen.
void FrameDrawer::Show(const Swap& swap) {
  bool shown =
      lastDamage_ && drawsSinceShown_ == 1 && renderer_->frameCache().ShowInParts(*lastDamage_);
  if (!shown) {
    swap();
  }
  drawsSinceShown_ = 0;
  // The programs a frame needed are made by the time it is shown; the compiler's own memory
  // is held only while more are being made (after the picture, so that it comes no later).
  ShaderProgram::ReleaseCompiler();
}

bool FrameDrawer::Capture(const std::string& path, glm::ivec2 drawable) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(drawable.x) *
                                   static_cast<size_t>(drawable.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, drawable.x, drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  PngWriter::FlipRows(pixels, drawable.x, drawable.y);
  // The window is opaque whatever the blending left in the alpha channel.
  for (size_t i = 3; i < pixels.size(); i += 4) {
    pixels[i] = 255;
  }
  if (!PngWriter::Write(path, drawable.x, drawable.y, pixels)) {
    std::cerr << "screenshot: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace liftload
