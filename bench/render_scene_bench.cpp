// Frames of the desktop renderer at 1080 x 1920 over the game's own scene, built as the app
// builds it: the stage set, the title's building, the camera and the whole canvas, stepped until
// the title shows. On top of it, the worst case the game has to stay smooth in: 150 characters
// of the real models (the title demo's crowd plus a full stage) all walking at once, so that
// nothing of them stands still for the renderer to keep, and a stage's worth of weight labels
// following them. Needs a display; see bench/README.md for the run under Xvfb on two cores.
// LIFTLOAD_BENCH_SCREENSHOT=FILE writes a PNG of the scene.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "backends/gl/gl_renderer.h"
#include "backends/sdl/frame_report.h"
#include "backends/sdl/sdl_device.h"
#include "content/character_model_catalogue.h"
#include "content/character_models.h"
#include "content/game_scene.h"
#include "content/stage_layout.h"
#include "data/user_data.h"
#include "demo/demo_controller.h"
#include "platform/analytics_client.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/locale.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/system_services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/title_controller.h"
#include "services/analytics_manager.h"
#include "services/localize.h"
#include "stage/character.h"

namespace liftload {
namespace {

constexpr int CROWD = 150;
constexpr const char* CROWD_ROOT = "BenchCrowd";
constexpr int LABELS = 24;  // one per person of a full stage
constexpr int TIMED_FRAMES = 300;
constexpr int WARM_UP_FRAMES = 5;  // uploads and shader compiles before timing
// A walker shows every side of itself in one lap; the renderer makes a picture of each side the
// first time it is seen (a few dozen a frame), so the crowd's first lap is timed on its own.
constexpr int LAP_FRAMES = 180;
// The title comes after the start-up wait; a generous bound, in fixed steps.
constexpr int TITLE_FRAMES_AT_MOST = 10 * 60;
constexpr uint32_t SEED = 20261223u;

// The player record, preferences and analytics file of a first start, in a directory of the
// benchmark's own that goes again at the end; the texts in English.
class BenchServices {
 public:
  BenchServices()
      : dir_(std::filesystem::temp_directory_path() /
             fmt::format("liftload-render-bench-{}", getpid())) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Storage::Configure(dir_.string(), (dir_ / "external").string());
    Prefs::Open((dir_ / "preferences.txt").string());
    Locale::SetLanguageOverride("en");
    Localize::Reset();
    AnalyticsManager::Reset();
    Random::Seed(SEED);
    AnalyticsClient::Open((dir_ / AnalyticsClient::FILE_NAME).string());
    UserData::SetModelCountSource(&CharacterModelCatalogue::Counts);
    UserData::GetInstance();
  }
  ~BenchServices() {
    AnalyticsClient::Close();
    UserData::Reset();
    UserData::SetModelCountSource(nullptr);
    Prefs::Close();
    Localize::Reset();
    AnalyticsManager::Reset();
    Locale::SetLanguageOverride("");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  BenchServices(const BenchServices&) = delete;
  BenchServices& operator=(const BenchServices&) = delete;

 private:
  std::filesystem::path dir_;
};

// Where people stand: rows and columns evenly over a rectangle of the building's floor, kept
// clear of its walls by a person's width plus the circle they walk.
void AddSpots(std::vector<glm::vec3>& spots, glm::vec2 xRange, glm::vec2 zRange, int columns,
              int rows) {
  constexpr float MARGIN = 0.55f;
  const float x0 = xRange.x + MARGIN;
  const float z0 = zRange.x + MARGIN;
  const float dx = (xRange.y - xRange.x - 2.0f * MARGIN) / static_cast<float>(columns - 1);
  const float dz = (zRange.y - zRange.x - 2.0f * MARGIN) / static_cast<float>(rows - 1);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      spots.push_back(
          {x0 + dx * static_cast<float>(column), 0.0f, z0 + dz * static_cast<float>(row)});
    }
  }
}

// The lobby (x -6.5..6.5, z -5..0), short of its front wall, which hides the feet of whoever
// stands right behind it, and of its far corners, outside the portrait view; then the elevator
// hall's aisle (x -4.5..4.5, z 0..11.6).
std::vector<glm::vec3> FloorSpots() {
  std::vector<glm::vec3> spots;
  AddSpots(spots, {-5.8f, 5.8f}, {-4.4f, 0.0f}, 11, 4);
  AddSpots(spots, {-4.5f, 4.5f}, {0.0f, 11.6f}, 9, 12);
  return spots;
}

// 150 people of every model in turn, each walking its own small circle, a fixed step a frame
// (the same frames every run), half of them the other way round; a weight label follows every
// sixth of them as a stage's labels follow their people.
class WalkingCrowd {
 public:
  WalkingCrowd(Engine& engine, const GameScene::Built& built) : engine_(engine), built_(built) {
    Scene& scene = engine.scene();
    GameObject& root = scene.CreateObject(CROWD_ROOT);
    const std::vector<glm::vec3> spots = FloorSpots();
    const std::array<int, CharacterModels::WEIGHT_CLASSES> models =
        CharacterModelCatalogue::Counts();
    for (int i = 0; i < CROWD; ++i) {
      const int weightClass = i % CharacterModels::WEIGHT_CLASSES;
      const int model =
          (i / CharacterModels::WEIGHT_CLASSES) % models[static_cast<size_t>(weightClass)];
      Walker walker;
      walker.centre = spots[static_cast<size_t>(i) * spots.size() / CROWD];
      walker.angle = static_cast<float>(i) * 2.4f;
      walker.turn = i % 2 == 0 ? 1.0f : -1.0f;
      walker.body =
          scene.Instantiate(CharacterModels::Template(weightClass, model), &root, walker.centre);
      walkers_.push_back(walker);
    }
    AddLabels(scene);
    Walk();
    hook_ = engine.AddFrameHook(FrameHookStage::Animation, [this](float) { Walk(); });
  }
  ~WalkingCrowd() { engine_.RemoveFrameHook(hook_); }
  WalkingCrowd(const WalkingCrowd&) = delete;
  WalkingCrowd& operator=(const WalkingCrowd&) = delete;

 private:
  static constexpr float RADIUS = 0.25f;
  static constexpr float STEP = glm::two_pi<float>() / 180.0f;  // a lap in three seconds
  static constexpr int LABEL_EVERY = CROWD / LABELS;

  struct Walker {
    Ref<GameObject> body;
    Ref<GameObject> label;
    glm::vec3 centre{0.0f};
    float angle = 0.0f;
    float turn = 1.0f;
  };

  void AddLabels(Scene& scene) {
    GameObject* labels = scene.Find("Canvas/Characters");
    const glm::vec3 origin = labels != nullptr ? labels->transform().position() : glm::vec3(0.0f);
    for (int i = 0; i < LABELS; ++i) {
      Walker& walker = walkers_[static_cast<size_t>(i * LABEL_EVERY)];
      GameObject& label = scene.Instantiate(&StageLayout::BuildWeightLabel, labels, origin);
      if (GameObject* text = label.Find("Text")) {
        text->GetComponent<Text>()->text = fmt::format("{} kg", 30 + i * 5);
      }
      label.SetActive(true);
      walker.label = label;
    }
  }

  void Walk() {
    for (Walker& walker : walkers_) {
      walker.angle += walker.turn * STEP;
      const glm::vec3 around{std::cos(walker.angle), 0.0f, std::sin(walker.angle)};
      const glm::vec3 heading = walker.turn * glm::vec3(-around.z, 0.0f, around.x);
      Transform& transform = walker.body->transform();
      transform.SetPosition(walker.centre + RADIUS * around);
      // The models walk along their +Z.
      transform.SetRotation(glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0, 1, 0)));
      if (walker.label) {
        FollowWith(*walker.label, transform.position());
      }
    }
  }

  void FollowWith(GameObject& label, glm::vec3 feet) const {
    RectTransform* canvas = built_.canvas->gameObject().GetComponent<RectTransform>();
    const glm::vec3 screen = built_.mainCamera->WorldToScreenPoint(
        feet + glm::vec3(0.0f, Character::FLOOR_FIGURE_HEIGHT, 0.0f));
    glm::vec2 local{0.0f};
    RectTransform::ScreenPointToLocalPointInRectangle(*canvas, glm::vec2(screen),
                                                      built_.uiCamera.get(), local);
    label.transform().localPosition = glm::vec3(local, 0.0f);
  }

  Engine& engine_;
  const GameScene::Built& built_;
  std::vector<Walker> walkers_;
  int hook_ = 0;
};

std::string SceneName(int crowd, int demoSeconds) {
  if (crowd > 0) {
    return fmt::format("title + {} walking characters + {} labels", crowd, LABELS);
  }
  return demoSeconds > 0 ? fmt::format("title after {} s of the building's demo", demoSeconds)
                         : std::string("title, the demo's first seconds");
}

struct DrawnMeshes {
  int renderers = 0;
  long triangles = 0;
  long farTriangles = 0;  // with the far-off meshes that stand in while a renderer looks small
};

DrawnMeshes CountDrawn(const std::vector<MeshRenderer*>& renderers) {
  DrawnMeshes drawn;
  for (const MeshRenderer* renderer : renderers) {
    if (renderer->IsDrawn()) {
      ++drawn.renderers;
      drawn.triangles += renderer->mesh->triangleCount();
      const Mesh& far = renderer->lowDetailMesh ? *renderer->lowDetailMesh : *renderer->mesh;
      drawn.farTriangles += far.triangleCount();
    }
  }
  return drawn;
}

// What the frames draw, so that a reader sees the size of the scene next to its time.
void PrintDrawnMeshes(Scene& scene, int crowd, int demoSeconds) {
  const DrawnMeshes all = CountDrawn(scene.FindObjectsOfType<MeshRenderer>());
  std::string line = fmt::format("{}: {} mesh renderers drawn, {} triangles",
                                 SceneName(crowd, demoSeconds), all.renderers, all.triangles);
  if (GameObject* root = scene.Find(CROWD_ROOT)) {
    const DrawnMeshes people = CountDrawn(root->GetComponentsInChildren<MeshRenderer>());
    line += fmt::format(" ({} of them in the characters, {} a character close up, {} far off)",
                        people.triangles, people.triangles / crowd, people.farTriangles / crowd);
  }
  std::cout << line << std::endl;
}

// Steps at the fixed 1/60 s until the title has come in and settled.
bool StepToTitle(Engine& engine, const GameScene::Built& built) {
  for (int frame = 0; frame < TITLE_FRAMES_AT_MOST; ++frame) {
    if (built.titleController && built.titleController->isShown) {
      return true;
    }
    engine.Step();
  }
  return false;
}

std::unique_ptr<SdlDevice> OpenWindow(int msaaSamples, std::string& whyNot) {
  SdlOptions options;
  options.windowWidth = 1080;
  options.windowHeight = 1920;
  options.frameCap = 0;
  options.vsync = false;
  options.msaaSamples = msaaSamples;
  std::unique_ptr<SdlDevice> device = SdlDevice::Create(options, whyNot);
  if (device) {
    // The game's clock then moves the same 1/60 s every frame, however long a frame takes.
    device->SetFixedStep(true);
    // Every frame is drawn and timed, the title's ambient ones too.
    device->useAmbientFrameRate = false;
  }
  return device;
}

void MeasureFrames(benchmark::State& state, SdlDevice& device, int msaa, int crowd,
                   int demoSeconds) {
  Engine engine(device);
  const GameScene::Built built = GameScene::Build(engine, GameSceneOptions{});
  if (!StepToTitle(engine, built)) {
    state.SkipWithError("the title did not show");
    return;
  }
  // The building behind the title fills up with its own people (its peak comes within a
  // minute and stays).
  for (int i = 0; i < demoSeconds * 60; ++i) {
    engine.Step();
  }
  if (demoSeconds > 0) {
    const DemoController* demo = engine.scene().FindObjectOfType<DemoController>(true);
    std::cout << fmt::format("the demo after {} s: {} people in the building", demoSeconds,
                             demo != nullptr ? demo->CharactersAlive() : 0)
              << std::endl;
  }
  std::unique_ptr<WalkingCrowd> people;
  if (crowd > 0) {
    people = std::make_unique<WalkingCrowd>(engine, built);
  }
  for (int i = 0; i < WARM_UP_FRAMES; ++i) {
    engine.Step();
  }
  PrintDrawnMeshes(engine.scene(), crowd, demoSeconds);
  if (crowd > 0) {
    FrameReport firstLap(LAP_FRAMES);
    for (int i = 0; i < LAP_FRAMES; ++i) {
      engine.Step();
      firstLap.Add(device.lastFrameWorkSeconds());
    }
    std::cout << firstLap.Line(fmt::format("of the crowd's first lap, {}", SceneName(crowd, 0)))
              << std::endl;
  }
  FrameReport report(TIMED_FRAMES);
  double drawnShare = 0.0;
  // Processor time of all threads, the rasteriser's too: steadier than the frame times on a
  // machine shared with other work, and what decides the frame rate on one with few cores.
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    engine.Step();
    report.Add(device.lastFrameWorkSeconds());
    drawnShare += device.lastDrawnFraction();
  }
  drawnShare /= static_cast<double>(std::max(report.count(), 1));
  const double cpuMs = static_cast<double>(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC /
                       static_cast<double>(std::max(report.count(), 1));
  const glm::ivec2 size = device.ScreenSize();
  std::cout << report.Line(fmt::format(
                   "at {}x{}, msaa {}, {}, {} draw calls, {} drawn as pictures, on {}", size.x,
                   size.y, msaa, SceneName(crowd, demoSeconds), device.renderer().drawCalls(),
                   device.renderer().impostorsDrawn(), device.glRendererName()))
            << fmt::format(", processor {:.2f} ms a frame, {:.0f}% of the window drawn a frame",
                           cpuMs, drawnShare * 100.0)
            << std::endl;
  state.counters["median_ms"] = report.Median() * 1000.0;
  state.counters["p95_ms"] = report.Percentile(95.0) * 1000.0;
  state.counters["p99_ms"] = report.Percentile(99.0) * 1000.0;
  if (const char* path = std::getenv("LIFTLOAD_BENCH_SCREENSHOT")) {
    device.Screenshot(engine.BuildFrame(), path);
  }
}

void BM_RenderScene(benchmark::State& state) {
  const int msaa = static_cast<int>(state.range(0));
  const int crowd = static_cast<int>(state.range(1));
  const int demoSeconds = static_cast<int>(state.range(2));
  BenchServices services;
  std::string whyNot;
  std::unique_ptr<SdlDevice> device = OpenWindow(msaa, whyNot);
  if (!device) {
    state.SkipWithError(("needs a display (run under xvfb-run): " + whyNot).c_str());
    return;
  }
  // Notices show in the window, as in the game; they go with it.
  SystemServices::Set(device->CreateSystemServices());
  MeasureFrames(state, *device, msaa, crowd, demoSeconds);
  SystemServices::Set(nullptr);
}
// The screenshot is of the last case: the full crowd, without multisampling.
BENCHMARK(BM_RenderScene)
    ->ArgNames({"msaa", "characters", "demo_s"})
    ->Args({0, 0, 0})
    ->Args({0, 0, 60})
    ->Args({4, CROWD, 0})
    ->Args({0, CROWD, 0})
    ->Iterations(TIMED_FRAMES)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace liftload
