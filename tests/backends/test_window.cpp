/*
 * Builds small scenes for the tests that draw and opens the window they are drawn in. A test
 * creates a TestWindow, starts an Engine on its device, fills the scene with the Add functions and
 * takes a picture, which goes out as a PNG file and comes back as pixels. The policy switches act
 * on the device's one RenderPolicy, so they read the current one and change a single field.
 */
#include "test_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/impostor.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace liftload {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the enum's own
// namespace, not in testing.
void PrintTo(FrameCacheKind cache, std::ostream* out) {
  *out << testing::FrameCacheName(cache);
}

}  // namespace liftload

namespace liftload::testing {

GameObject& AddMainCamera(Scene& scene, const glm::vec3& position, const glm::vec3& target) {
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().localPosition = position;
  camera.transform().LookAt(target);
  camera.AddComponent<Camera>().backgroundColor = {0.2f, 0.3f, 0.5f, 1.0f};
  return camera;
}

GameObject& AddMeshObject(Scene& scene, GameObject* parent, const char* name, Mesh mesh,
                          const glm::vec3& position, const glm::vec4& color) {
  GameObject& object = scene.CreateObject(name, parent);
  object.transform().localPosition = position;
  object.AddComponent<MeshRenderer>(std::make_shared<const Mesh>(std::move(mesh)), color);
  return object;
}

GameObject& AddPictureFigure(Scene& scene, const char* name, const glm::vec3& position,
                             const glm::vec4& bodyColor) {
  GameObject& figure = scene.CreateObject(name);
  figure.transform().localPosition = position;
  figure.AddComponent<Impostor>(0.5f);
  GameObject& body = AddMeshObject(scene, &figure, "Body", Mesh::Capsule(0.3f, 1.2f, 12, 6),
                                   {0.0f, 0.6f, 0.0f}, bodyColor);
  body.GetComponent<MeshRenderer>()->castsShadowBlob = true;
  AddMeshObject(scene, &figure, "Head", Mesh::Sphere(0.25f, 12, 6), {0.0f, 1.4f, 0.0f},
                {0.9f, 0.8f, 0.2f, 1.0f});
  return figure;
}

TestWindow::TestWindow(int width, int height) {
#ifdef __SANITIZE_ADDRESS__
  __lsan_disable();
#endif
  // The driver must be chosen before the device starts SDL's video. The 0 means no overwriting, so
  // an SDL_VIDEODRIVER already in the environment wins.
  if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  SdlOptions options;
  options.windowWidth = width;
  options.windowHeight = height;
  options.frameCap = 0;
  options.vsync = false;
  options.msaaSamples = 0;
  device_ = SdlDevice::Create(options, whyNot_);
}

TestWindow::~TestWindow() {
  // Left to member destruction, the device would go only after this body, with the leak checker
  // already on again.
  device_.reset();
#ifdef __SANITIZE_ADDRESS__
  __lsan_enable();
#endif
}

PngImage TestWindow::Picture(const std::string& path) const {
  Engine* engine = Engine::Current();
  EXPECT_NE(engine, nullptr) << "a picture is of the running engine's scene";
  // EXPECT_NE does not end the function, so null has to be handled before engine is used.
  if (engine == nullptr) {
    return PngImage::Read(path);
  }
  EXPECT_TRUE(device_->Screenshot(engine->BuildFrame(), path)) << path;
  return PngImage::Read(path);
}

PngImage TestWindow::PictureWith(bool RenderPolicy::*option, bool value,
                                 const std::string& path) const {
  RenderPolicy was = device_->renderPolicy();
  RenderPolicy changed = was;
  changed.*option = value;
  device_->SetRenderPolicy(changed);
  PngImage picture = Picture(path);
  // A failed check in Picture is not fatal, so the old policy is put back then too.
  device_->SetRenderPolicy(was);
  return picture;
}

void TestWindow::UseFrameCache(FrameCacheKind cache) const {
  RenderPolicy policy = device_->renderPolicy();
  policy.cache = cache;
  device_->SetRenderPolicy(policy);
}

// These go into test names, which may hold only letters, digits and underscores, hence no spaces.
std::string FrameCacheName(FrameCacheKind cache) {
  return cache == FrameCacheKind::Software ? "SoftwareCache" : "NoCache";
}

}  // namespace liftload::testing
