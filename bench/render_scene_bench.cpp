// Frames of the desktop renderer at 1080 x 1920: 150 characters of four parts each (the title
// demo's crowd plus a full stage) in a building of boxes, with see-through front walls, shadow
// blobs and a UI canvas of buttons and labels. Needs a display; see bench/README.md for the
// run under Xvfb on two cores. LIFTLOAD_BENCH_SCREENSHOT=FILE writes a PNG of the scene.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/frame_report.h"
#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/sdl_device.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace liftload {
namespace {

constexpr int CHARACTERS = 150;

using MeshPtr = std::shared_ptr<const Mesh>;

MeshPtr Share(Mesh mesh) {
  return std::make_shared<const Mesh>(std::move(mesh));
}

GameObject& Part(Scene& scene, GameObject* parent, const MeshPtr& mesh, glm::vec3 position,
                 glm::vec4 color, const char* name = "Part") {
  GameObject& object = scene.CreateObject(name, parent);
  object.transform().localPosition = position;
  object.AddComponent<MeshRenderer>(mesh, color);
  return object;
}

// Low-poly parts (12 segments), as the game's models are made.
struct CharacterMeshes {
  MeshPtr bodies[4] = {Share(Mesh::Capsule(0.28f, 1.1f, 12, 6)),
                       Share(Mesh::Capsule(0.36f, 1.05f, 12, 6)),
                       Share(Mesh::RoundedBox({0.62f, 0.9f, 0.5f}, 0.12f)),
                       Share(Mesh::Capsule(0.45f, 1.0f, 12, 6))};
  MeshPtr head = Share(Mesh::Sphere(0.26f, 12, 6));
  MeshPtr hat = Share(Mesh::Cylinder(0.22f, 0.18f, 12));
  MeshPtr hair = Share(Mesh::Sphere(0.27f, 12, 5));
  MeshPtr legs = Share(Mesh::RoundedBox({0.4f, 0.4f, 0.3f}, 0.06f));
};

void AddCharacter(Scene& scene, const CharacterMeshes& meshes, int index) {
  static const glm::vec4 shirts[] = {{0.93f, 0.55f, 0.45f, 1},
                                     {0.45f, 0.68f, 0.90f, 1},
                                     {0.55f, 0.80f, 0.55f, 1},
                                     {0.98f, 0.80f, 0.40f, 1},
                                     {0.75f, 0.60f, 0.88f, 1}};
  GameObject& root = scene.CreateObject("Character");
  int column = index % 15;
  int row = index / 15;
  root.transform().localPosition = {-6.3f + column * 0.9f, 0.0f, -6.0f + row * 0.9f};
  root.transform().SetEulerAngles({0.0f, static_cast<float>(index * 37 % 360), 0.0f});
  Part(scene, &root, meshes.bodies[index % 4], {0, 0.95f, 0}, shirts[index % 5]);
  auto& legs = Part(scene, &root, meshes.legs, {0, 0.25f, 0}, {0.30f, 0.33f, 0.45f, 1});
  legs.GetComponent<MeshRenderer>()->castsShadowBlob = true;
  Part(scene, &root, meshes.head, {0, 1.72f, 0}, {0.98f, 0.84f, 0.72f, 1});
  if (index % 2 == 0) {
    Part(scene, &root, meshes.hat, {0, 1.97f, 0}, {0.35f, 0.30f, 0.28f, 1});
  } else {
    Part(scene, &root, meshes.hair, {0, 1.78f, -0.03f}, {0.40f, 0.26f, 0.18f, 1});
  }
}

void AddBuilding(Scene& scene) {
  MeshPtr floor = Share(Mesh::Box({18.0f, 0.2f, 22.0f}));
  MeshPtr wall = Share(Mesh::Box({18.0f, 6.0f, 0.3f}));
  MeshPtr side = Share(Mesh::Box({0.3f, 6.0f, 22.0f}));
  MeshPtr door = Share(Mesh::Box({1.6f, 2.6f, 0.1f}));
  MeshPtr frame = Share(Mesh::Box({2.0f, 3.0f, 0.2f}));
  MeshPtr pillar = Share(Mesh::RoundedBox({0.6f, 6.0f, 0.6f}, 0.08f));
  MeshPtr tile = Share(Mesh::Box({1.9f, 0.02f, 1.9f}));
  Part(scene, nullptr, floor, {0, -0.1f, 0}, {0.86f, 0.83f, 0.78f, 1}, "Floor");
  for (int x = -4; x <= 4; ++x) {
    for (int z = -5; z <= 5; ++z) {
      if ((x + z) % 2 == 0) {
        Part(scene, nullptr, tile, {x * 2.0f, 0.005f, z * 2.0f}, {0.80f, 0.77f, 0.72f, 1});
      }
    }
  }
  Part(scene, nullptr, wall, {0, 3.0f, 8.0f}, {0.95f, 0.92f, 0.86f, 1}, "BackWall");
  Part(scene, nullptr, side, {-9.0f, 3.0f, 0}, {0.90f, 0.86f, 0.80f, 1});
  Part(scene, nullptr, side, {9.0f, 3.0f, 0}, {0.90f, 0.86f, 0.80f, 1});
  for (int i = 0; i < 6; ++i) {
    float x = -6.25f + i * 2.5f;
    Part(scene, nullptr, frame, {x, 1.5f, 7.8f}, {0.62f, 0.64f, 0.70f, 1});
    Part(scene, nullptr, door, {x, 1.3f, 7.65f}, {0.78f, 0.82f, 0.88f, 1});
  }
  for (float x : {-8.4f, 8.4f}) {
    for (float z : {-6.0f, 0.0f, 6.0f}) {
      Part(scene, nullptr, pillar, {x, 3.0f, z}, {0.97f, 0.95f, 0.90f, 1});
    }
  }
  // Fading front walls: see-through, drawn back to front.
  MeshPtr glass = Share(Mesh::Box({5.5f, 4.0f, 0.2f}));
  for (int i = 0; i < 3; ++i) {
    Part(scene, nullptr, glass, {-6.0f + i * 6.0f, 2.0f, -9.0f}, {0.85f, 0.92f, 1.0f, 0.35f});
  }
}

void AddCamera(Scene& scene) {
  GameObject& object = scene.CreateObject("Main Camera");
  object.tag = "MainCamera";
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = 50.0f;
  camera.backgroundColor = {0.78f, 0.86f, 0.93f, 1.0f};
  object.transform().localPosition = {0.0f, 11.0f, -17.0f};
  object.transform().LookAt({0.0f, 0.5f, 0.5f});
}

GameObject& AddUi(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size) {
  GameObject& object = parent.scene().CreateObject(name, &parent);
  RectTransform::Of(object).Place(anchor, size);
  return object;
}

void AddCanvas(Scene& scene) {
  GameObject& root = scene.CreateObject("Canvas");
  root.layer = Layers::UI;
  root.AddComponent<Canvas>();
  RectTransform::Of(root);
  GameObject& bar = AddUi(root, "CoinBar", {0.5f, 1.0f}, {1000, 140});
  RectTransform::Of(bar).SetAnchoredPosition({0, -100});
  auto& barImage = bar.AddComponent<Image>();
  barImage.color = {1.0f, 1.0f, 1.0f, 0.92f};
  barImage.cornerRadius = 70;
  GameObject& coin = AddUi(bar, "Coin", {0.1f, 0.5f}, {96, 96});
  coin.AddComponent<Image>().sprite = "coin";
  GameObject& coins = AddUi(bar, "Text", {0.4f, 0.5f}, {400, 100});
  auto& coinText = coins.AddComponent<Text>();
  coinText.text = "1,234";
  coinText.fontSize = 64;
  coinText.bold = true;
  coinText.color = {0.30f, 0.28f, 0.26f, 1};
  GameObject& pause = AddUi(bar, "ButtonPause", {0.9f, 0.5f}, {110, 110});
  auto& pauseImage = pause.AddComponent<Image>();
  pauseImage.color = {0.36f, 0.62f, 0.92f, 1};
  pauseImage.cornerRadius = 55;
  pause.AddComponent<Button>();
  GameObject& icon = AddUi(pause, "Icon", {0.5f, 0.5f}, {64, 64});
  icon.AddComponent<Image>().sprite = "pause";
  for (int i = 0; i < 6; ++i) {
    GameObject& label = AddUi(root, "Label", {0.1f + i * 0.16f, 0.7f}, {150, 70});
    auto& back = label.AddComponent<Image>();
    back.color = {0.20f, 0.22f, 0.30f, 0.85f};
    back.cornerRadius = 20;
    GameObject& textObject = AddUi(label, "Text", {0.5f, 0.5f}, {150, 70});
    auto& text = textObject.AddComponent<Text>();
    text.text = std::to_string(120 + i * 15) + " kg";
    text.fontSize = 40;
    text.color = {1, 1, 1, 1};
  }
}

void BuildScene(Scene& scene) {
  AddCamera(scene);
  AddBuilding(scene);
  CharacterMeshes meshes;
  for (int i = 0; i < CHARACTERS; ++i) {
    AddCharacter(scene, meshes, i);
  }
  AddCanvas(scene);
}

void BM_RenderScene(benchmark::State& state) {
  SdlOptions options;
  options.windowWidth = 1080;
  options.windowHeight = 1920;
  options.frameCap = 0;
  options.vsync = false;
  options.msaaSamples = static_cast<int>(state.range(0));
  std::string whyNot;
  std::unique_ptr<SdlDevice> device = SdlDevice::Create(options, whyNot);
  if (!device) {
    state.SkipWithError(("needs a display (run under xvfb-run): " + whyNot).c_str());
    return;
  }
  Engine engine(*device);
  BuildScene(engine.scene());
  for (int i = 0; i < 5; ++i) {
    engine.Step();  // uploads and shader compiles before timing
  }
  FrameReport report(static_cast<int>(state.max_iterations));
  for (auto _ : state) {
    engine.Step();
    report.Add(device->lastFrameWorkSeconds());
  }
  glm::ivec2 size = device->ScreenSize();
  std::cout << report.Line(fmt::format("at {}x{}, msaa {}, {} draw calls, on {}", size.x, size.y,
                                       options.msaaSamples, device->renderer().drawCalls(),
                                       device->glRendererName()))
            << std::endl;
  state.counters["median_ms"] = report.Median() * 1000.0;
  state.counters["p99_ms"] = report.Percentile(99.0) * 1000.0;
  if (const char* path = std::getenv("LIFTLOAD_BENCH_SCREENSHOT")) {
    device->Screenshot(path);
  }
}
BENCHMARK(BM_RenderScene)
    ->Arg(0)
    ->Arg(4)
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace liftload
