#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gl/render_policy.h"
#include "platform/render/frame.h"

namespace liftload {

class FontSet;
class GlRenderer;
class UiRenderer;

// Draws the engine's frames into the window with OpenGL: the scene (GlRenderer) and the UI over
// it (UiRenderer, with the window's fonts), in the game's part of the window; shows them, in
// parts where the frame cache can; and reads the window back for screenshots.
class FrameDrawer {
 public:
  using Swap = std::function<void()>;

  // With the window's context current; nullptr with the reason when the shaders or the fonts
  // fail. Draws with the plain path until a policy says otherwise.
  static std::unique_ptr<FrameDrawer> Create(std::string& whyNot);
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  // Draws the frame into the game's part of a window of drawable pixels: gameSize pixels from
  // glOrigin (from the lower left). overLastPicture: the window still holds the last frame drawn.
  void Draw(const Frame& frame, glm::ivec2 drawable, glm::ivec2 gameSize, glm::ivec2 glOrigin,
            bool overLastPicture);
  // Shows what was drawn last: in the parts it was drawn in where the cache can, else by swap.
  void Show(const Swap& swap);
  // Writes the whole window of drawable pixels (what is around a letterboxed game too) as a PNG.
  static bool Capture(const std::string& path, glm::ivec2 drawable);

  const RenderPolicy& policy() const { return policy_; }
  void SetPolicy(const RenderPolicy& policy);
  std::int64_t framesDrawn() const { return framesDrawn_; }
  float lastDrawnFraction() const { return lastDrawnFraction_; }
  GlRenderer& renderer() { return *renderer_; }
  UiRenderer& ui() { return *ui_; }

 private:
  FrameDrawer() = default;

  std::unique_ptr<GlRenderer> renderer_;
  std::shared_ptr<FontSet> fonts_;  // before ui_, whose texts are drawn with them
  std::unique_ptr<UiRenderer> ui_;
  RenderPolicy policy_;
  std::int64_t framesDrawn_ = 0;
  std::optional<std::vector<glm::ivec4>> lastDamage_;  // of the last Draw; none: drawn whole
  int drawsSinceShown_ = 0;
  float lastDrawnFraction_ = 1.0f;
};

}  // namespace liftload
