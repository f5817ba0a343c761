#pragma once

#include <glm/glm.hpp>
#include <iosfwd>
#include <memory>
#include <string>

#include "backends/gl/render_policy.h"
#include "backends/sdl/sdl_device.h"
#include "png_reader.h"

namespace liftload {
class GameObject;
// Names a frame cache in a failed test's parameter.
void PrintTo(FrameCacheKind cache, std::ostream* out);
class Mesh;
class Scene;
}  // namespace liftload

namespace liftload::testing {

// A small desktop window for the tests that draw: SDL's offscreen driver where there is no
// display. While one is open, the leak checker looks away: Mesa and SDL keep allocations for
// the life of the process, some in drivers that are unloaded before the checker runs, so that
// no suppression can name them.
class TestWindow {
 public:
  TestWindow(int width, int height);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  // nullptr (with whyNot) where no window can be opened.
  SdlDevice* device() const { return device_.get(); }
  const std::string& whyNot() const { return whyNot_; }

  // Draws the current scene into a PNG at path (the check fails when it cannot) and reads it
  // back.
  PngImage Picture(const std::string& path) const;
  // The same with a switch of the render policy set to value for this picture only.
  PngImage PictureWith(bool RenderPolicy::*option, bool value, const std::string& path) const;
  // Draws with the given frame cache from the next frame on, the rest of the policy as chosen
  // for this window.
  void UseFrameCache(FrameCacheKind cache) const;

 private:
  std::unique_ptr<SdlDevice> device_;
  std::string whyNot_;
};

// A main camera at position looking at target, clearing to the tests' blue.
GameObject& AddMainCamera(Scene& scene, const glm::vec3& position = glm::vec3(0.0f),
                          const glm::vec3& target = {0.0f, 0.0f, 1.0f});
// An object drawing mesh in color at position (in parent's space, or the world's).
GameObject& AddMeshObject(Scene& scene, GameObject* parent, const char* name, Mesh mesh,
                          const glm::vec3& position, const glm::vec4& color);
// A small upright figure that is drawn as a picture of itself while it moves (below half the
// window's height): a capsule body casting a shadow blob and a yellow head.
// A frame cache's name, for the names of the tests run on each.
std::string FrameCacheName(FrameCacheKind cache);
// Both frame caches: the contract of the picture tests holds for each.
inline constexpr FrameCacheKind FRAME_CACHES[] = {FrameCacheKind::None, FrameCacheKind::Software};

GameObject& AddPictureFigure(Scene& scene, const char* name, const glm::vec3& position,
                             const glm::vec4& bodyColor);

}  // namespace liftload::testing
