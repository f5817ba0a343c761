#include "app/web_runner.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "app/game_script.h"
#include "app/json_writer.h"
#include "app/stage_script_steps.h"
#include "backends/sdl/sdl_audio_output.h"
#include "backends/sdl/sdl_device.h"
#include "backends/sdl/sdl_options.h"
#include "backends/web/web_page.h"
#include "backends/web/web_record_store.h"
#include "backends/web/web_system_services.h"
#include "content/game_scene.h"
#include "content/game_services.h"
#include "platform/audio_output.h"
#include "platform/engine.h"
#include "platform/save_writer.h"
#include "platform/system_services.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

// Keeps the JavaScript helpers SDL's Web Audio code needs (web/library.js).
extern "C" void liftload_web_audio_helpers();

namespace liftload {

namespace {

// The data folder, kept in IndexedDB. The page's scripts are in the data package.
constexpr const char* DATA_DIR = "/liftload";
constexpr const char* SCRIPTS_DIR = "/scripts/";
// The reference screen the game's simulated insets are given in.
constexpr glm::vec2 INSET_REFERENCE{1080.0f, 1920.0f};

struct WebGame {
  Options options;
  std::unique_ptr<GameServices> services;
  std::unique_ptr<SdlDevice> device;
  std::unique_ptr<Engine> engine;
  bool shown = false;
  std::vector<double> frameMilliseconds;  // each frame's work, for the page's benchmarks
};

// The frames' work kept at the most between two readings (a minute at 60 frames a second).
constexpr std::size_t FRAME_TIMES_KEPT = 3600;

void WritePoint(JsonWriter& json, const std::optional<glm::vec2>& point) {
  if (!point) {
    json.Null();
    return;
  }
  json.BeginArray(JsonWriter::Layout::OneLine);
  json.Number(point->x);
  json.Number(point->y);
  json.EndArray();
}

// Made once, never freed: the page ends the game, not main.
WebGame& Game() {
  static auto* game = new WebGame;
  return *game;
}

// The page's safe area as the game's insets: CSS pixels to drawable pixels, less the bands a
// letterboxed game area leaves, in the reference screen's pixels.
void ApplySafeArea(SdlDevice& device) {
  const glm::vec4 css = WebPage::SafeAreaInsets();
  const float ratio = WebPage::DevicePixelRatio();
  const glm::vec2 screen = device.ScreenSize();
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
  const glm::vec2 band = glm::vec2((glm::ivec2(width, height) - glm::ivec2(screen)) / 2);
  const glm::vec4 pixels =
      glm::max(css * ratio - glm::vec4(band.x, band.y, band.x, band.y), glm::vec4(0.0f));
  // As the device scales simulated insets: by the width on a screen taller than 9:16.
  glm::vec2 scale = glm::max(screen, glm::vec2(1.0f)) / INSET_REFERENCE;
  scale.y = std::min(scale.y, scale.x);
  device.SimulateInsets(pixels / glm::vec4(scale.x, scale.y, scale.x, scale.y));
}

void RunFrame() {
  WebGame& game = Game();
  if (!game.options.safeArea) {
    ApplySafeArea(*game.device);
  }
  const double started = emscripten_get_now();
  if (!game.engine->Step()) {
    game.device->CancelStop();
  }
  WebRecordStore::WriteBackIfChanged();
  if (game.frameMilliseconds.size() < FRAME_TIMES_KEPT) {
    game.frameMilliseconds.push_back(emscripten_get_now() - started);
  }
  if (!game.shown) {
    game.shown = true;
    WebPage::ShowGame();
  }
}

SdlOptions CanvasOptions() {
  SdlOptions sdl;
  // clang-format off
  sdl.windowWidth = EM_ASM_INT({ return innerWidth; });
  // clang-format on
  // clang-format off
  sdl.windowHeight = EM_ASM_INT({ return innerHeight; });
  // clang-format on
  // The browser paces the frames at its animation frames: no swap interval, no frame cap.
  sdl.vsync = false;
  sdl.frameCap = 0;
  sdl.msaaSamples = 4;
  return sdl;
}

int RunNamedScript(const std::string& name) {
  // A name, never a path: letters, digits, '-' and '_' only.
  const bool plain = !name.empty() && name.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyz"
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789-_") == std::string::npos;
  if (!plain) {
    std::cerr << "liftload: no script named '" << name
              << "' (names are letters, digits, - and _)\n";
    return 2;
  }
  WebGame& game = Game();
  game.device->SetFixedStep(true);
  const int exitCode = GameScript::Run(*game.engine, *game.device, SCRIPTS_DIR + name + ".script");
  game.device->SetFixedStep(false);
  game.device->CancelStop();
  if (exitCode != 0) {
    std::cerr << "liftload: the script '" << name << "' ended with code " << exitCode
              << "; the game plays on\n";
  }
  return exitCode;
}

void StartGame(bool stored) {
  WebGame& game = Game();
  GameServicesDescription description = GameApp::ServicesDescription(game.options);
  description.dataDir = DATA_DIR;
  // No threads in the page: every save is written at once, on the game's thread.
  description.saveThread = false;
  if (game.options.lang.empty()) {
    description.language = WebPage::PreferredLanguage();
  }
  game.services = std::make_unique<GameServices>(description);

  std::string whyNot;
  game.device = SdlDevice::Create(CanvasOptions(), whyNot);
  if (!game.device) {
    std::cerr << "liftload: cannot draw in this page (" << whyNot << ")\n";
    // clang-format off
    EM_ASM(
        {
          if (Module.onGameFailed)
            Module.onGameFailed(UTF8ToString($0));
        },
        whyNot.c_str());
    // clang-format on
    return;
  }
  // Web Audio: the browser lets it sound from the player's first touch (index.html resumes it).
  liftload_web_audio_helpers();
  std::string whyNotAudible;
  if (std::shared_ptr<SdlAudioOutput> audio = SdlAudioOutput::Open(whyNotAudible)) {
    AudioOutput::Set(audio);
  } else {
    std::cerr << "liftload: no sound (" << whyNotAudible << ")\n";
  }
  SystemServices::Set(std::make_shared<WebSystemServices>(game.device->CreateSystemServices()));
  GameApp::ConfigureDevice(game.options, *game.device);
  if (!game.options.safeArea) {
    ApplySafeArea(*game.device);
  }
  game.engine = std::make_unique<Engine>(*game.device);
  GameScene::Build(*game.engine, GameApp::SceneOptions(game.options));
  if (!stored) {
    SaveWriter::ReportResult({DATA_DIR, false});
  }
  const std::string script = WebPage::QueryParameter("script");
  if (!script.empty()) {
    RunNamedScript(script);
  }
  emscripten_set_main_loop(RunFrame, 0, 0);
}

}  // namespace

int WebRunner::Run(const Options& options) {
  Game().options = options;
  WebRecordStore::Load(DATA_DIR, StartGame);
  return 0;
}

int WebRunner::RunScript(const std::string& script) {
  WebGame& game = Game();
  if (!game.engine) {
    std::cerr << "liftload: the game has not started yet\n";
    return 2;
  }
  game.device->SetFixedStep(true);
  const int exitCode = GameScript::RunText(*game.engine, *game.device, script);
  game.device->SetFixedStep(false);
  game.device->CancelStop();
  return exitCode;
}

std::vector<double> WebRunner::TakeFrameTimes() {
  return std::exchange(Game().frameMilliseconds, {});
}

std::string WebRunner::StagePoints() {
  JsonWriter json;
  json.BeginObject();
  WebGame& game = Game();
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
  const glm::ivec2 offset =
      SdlDevice::GameAreaOf({std::max(width, 1), std::max(height, 1)}).topLeft;
  json.Key("ratio");
  json.Number(WebPage::DevicePixelRatio());
  json.Key("offset");
  WritePoint(json, glm::vec2(offset));
  StageController* stage =
      game.engine ? StageScriptSteps::FindStageController(*game.engine) : nullptr;
  json.Key("characters");
  json.BeginArray();
  for (size_t i = 0; stage != nullptr && stage->characters && i < stage->characters->size(); ++i) {
    const Ref<Character>& character = (*stage->characters)[i];
    if (!character) {
      continue;
    }
    json.BeginObject(JsonWriter::Layout::OneLine);
    json.Key("index");
    json.Int(static_cast<std::int64_t>(i));
    json.Key("answer");
    json.Int(character->answer);
    json.Key("boarded");
    json.Bool(character->elevator &&
              character->elevator ==
                  stage->elevators[static_cast<size_t>(std::max(character->answer, 0))]);
    json.Key("ready");
    json.Bool(character->enabled() && !character->isLocked);
    json.Key("touch");
    WritePoint(json, StageScriptSteps::CharacterTouchPoint(*game.engine, *character));
    json.EndObject();
  }
  json.EndArray();
  json.Key("elevators");
  json.BeginArray();
  for (int i = 0; stage != nullptr && i < StageController::ELEVATOR_COUNT; ++i) {
    const Ref<Elevator>& elevator = stage->elevators[static_cast<size_t>(i)];
    json.BeginObject(JsonWriter::Layout::OneLine);
    json.Key("index");
    json.Int(i);
    json.Key("drop");
    WritePoint(json, elevator ? StageScriptSteps::ElevatorDropPoint(*game.engine, *elevator)
                              : std::nullopt);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.str();
}

}  // namespace liftload

// The page's automation entry: Module.runScript(text) (see index.html).
extern "C" EMSCRIPTEN_KEEPALIVE int liftload_run_script(const char* script) {
  return liftload::WebRunner::RunScript(script != nullptr ? script : "");
}

// Module.takeFrameTimes(): the work of each frame since the last call, in milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE const char* liftload_take_frame_times() {
  static std::string times;
  liftload::JsonWriter json;
  json.BeginArray(liftload::JsonWriter::Layout::OneLine);
  for (double milliseconds : liftload::WebRunner::TakeFrameTimes()) {
    json.Number(milliseconds);
  }
  json.EndArray();
  times = json.str();
  return times.c_str();
}

// Module.stagePoints(): where the people of the stage on screen can be touched and where each
// elevator takes them, for tests that play by touch.
extern "C" EMSCRIPTEN_KEEPALIVE const char* liftload_stage_points() {
  static std::string points;
  points = liftload::WebRunner::StagePoints();
  return points.c_str();
}
