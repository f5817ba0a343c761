#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "backends/sdl/sdl_device.h"
#include "png_reader.h"

namespace liftload {
class GameObject;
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
  // The same with a switch of the renderers set to value for this picture only.
  PngImage PictureWith(bool& option, bool value, const std::string& path) const;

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
GameObject& AddPictureFigure(Scene& scene, const char* name, const glm::vec3& position,
                             const glm::vec4& bodyColor);

}  // namespace liftload::testing
