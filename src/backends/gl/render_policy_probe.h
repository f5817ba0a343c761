#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "backends/gl/render_policy.h"

namespace liftload {

// Chooses how a window's frames are drawn, once, from what its OpenGL context is found to be:
// the one place that picks the frame cache. A hardware renderer gets the plain path; a software
// rasteriser gets the software frame cache, and probes of the window find out whether it keeps
// its last frame (and its depth) after a swap, so that frames may be drawn in parts.
class RenderPolicyProbe {
 public:
  // Shows the back buffer (the window's swap).
  using Swap = std::function<void()>;

  // With the window's context current: the policy for it. The probes draw and show two frames
  // of plain colour near background (the colour of a frame without cameras) in a window of size
  // pixels. x11Window: an X11 window, whose back buffer GLX may copy in parts.
  static RenderPolicy Choose(const Swap& swap, glm::ivec2 size, const glm::vec4& background,
                             bool x11Window);
  // The context current now is drawn by a graphics card, which multisampling costs little (a
  // software rasteriser pays for every sample).
  static bool AffordsMultisampling() { return !IsSoftwareRenderer(); }

 private:
  // The context current now draws on the processor (llvmpipe, softpipe, swrast).
  static bool IsSoftwareRenderer();
  static bool KeepsBackBuffer(const Swap& swap, glm::ivec2 size, const glm::vec4& background);
  static bool KeepsDepth(const Swap& swap);
};

}  // namespace liftload
