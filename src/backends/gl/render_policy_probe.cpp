#include "backends/gl/render_policy_probe.h"

#include <cmath>
#include <cstdint>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "backends/gl/gl_api.h"

namespace liftload {

namespace {

[[maybe_unused]] constexpr int SOFTWARE_HEAP_KEPT_BYTES = 64 << 20;

}  // namespace

RenderPolicy RenderPolicyProbe::Choose(const Swap& swap, glm::ivec2 size,
                                       const glm::vec4& background, bool x11Window) {
  RenderPolicy policy;
  if (!IsSoftwareRenderer()) {
    return policy;
  }
#ifdef __GLIBC__
  // The rasteriser allocates and frees its bins of every frame; glibc would hand the top of the
  // heap back to the system each time and fault it in again, hundreds of pages a frame.
  mallopt(M_TRIM_THRESHOLD, SOFTWARE_HEAP_KEPT_BYTES);
#endif
  policy.cache = FrameCacheKind::Software;
  // Only a software rasteriser is trusted with drawing in parts: it reads the window back
  // cheaply, and its back buffer is memory it copies to the screen and keeps.
  policy.windowKeepsFrames = KeepsBackBuffer(swap, size, background);
  policy.x11Window = x11Window;
  policy.windowKeepsDepth = policy.windowKeepsFrames && KeepsDepth(swap);
  return policy;
}

bool RenderPolicyProbe::IsSoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name != nullptr ? name : "";
  return renderer.find("llvmpipe") != std::string::npos ||
         renderer.find("softpipe") != std::string::npos ||
         renderer.find("swrast") != std::string::npos;
}

// Two frames of slightly different clears, each shown and then read back from the back
// buffer: a driver that keeps it gives back each frame; one that hands out another buffer
// after a swap gives back an older frame or nothing defined.
bool RenderPolicyProbe::KeepsBackBuffer(const Swap& swap, glm::ivec2 size,
                                        const glm::vec4& background) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, std::max(size.x, 1), std::max(size.y, 1));
  glm::ivec3 shade = glm::ivec3(glm::round(glm::vec3(background) * 255.0f));
  for (int frame = 0; frame < 2; ++frame) {
    glm::ivec3 expected = glm::clamp(shade - glm::ivec3(frame, 0, 0), 0, 255);
    glm::vec3 color = glm::vec3(expected) / 255.0f;
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    swap();
    std::uint8_t pixel[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    if (glm::ivec3(pixel[0], pixel[1], pixel[2]) != expected) {
      return false;
    }
  }
  return true;
}

// Two frames whose depth is cleared to different values, each shown, then read back: a window
// that keeps its depth between frames gives back each one. (A dialect that cannot read depth
// back says no.)
bool RenderPolicyProbe::KeepsDepth(const Swap& swap) {
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  for (float depth : {0.25f, 0.75f}) {
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
    swap();
    float kept = -1.0f;
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &kept);
    if (glGetError() != GL_NO_ERROR || std::abs(kept - depth) > 1e-3f) {
      glClearDepth(1.0f);
      return false;
    }
  }
  glClearDepth(1.0f);
  return true;
}

}  // namespace liftload
