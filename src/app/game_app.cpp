#include "app/game_app.h"

#include <array>
#include <iostream>
#include <memory>

#include "app/game_script.h"
#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio_output.h"
#include "backends/headless/recording_system_services.h"
#include "content/game_scene.h"
#include "content/game_services.h"
#include "platform/engine.h"
#include "platform/screen_shape.h"
#include "platform/ui/text_measurer.h"

#ifdef LIFTLOAD_HAS_DESKTOP
#include "backends/sdl/ttf_text_measurer.h"
#endif
#ifdef __EMSCRIPTEN__
#include "app/web_runner.h"
#elif defined(LIFTLOAD_HAS_DESKTOP)
#include "app/desktop_runner.h"
#endif

namespace liftload {

namespace {

std::string DataDir(const Options& options) {
  return options.dataDir.empty() ? CommandLine::DefaultDataDir() : options.dataDir;
}

// Texts are fitted with the fonts they are drawn with, in a window and headless alike, so
// that a script sees the lines a player sees. None: widths are estimated.
std::shared_ptr<TextMeasurer> FontMeasurer() {
#ifdef LIFTLOAD_HAS_DESKTOP
  std::string whyNot;
  if (auto measurer = TtfTextMeasurer::Open(whyNot)) {
    return measurer;
  }
  std::cerr << "liftload: " << whyNot << "; text widths are estimated\n";
#endif
  return nullptr;
}

// The same game without a window: a fixed 1/60 s step, sounds and system requests recorded.
int RunHeadless(const Options& options) {
  if (options.reportFrames) {
    std::cerr << "liftload: --report-frames measures the desktop build; drop --headless\n";
    return 2;
  }
  // A window's size shapes the headless screen as it would a window's game area.
  HeadlessDevice device(
      options.windowSizeGiven
          ? ScreenShape::GameAreaOf({options.windowWidth, options.windowHeight}).size
          : HeadlessDevice::kDefaultScreen);
  GameApp::ConfigureDevice(options, device);
  Engine engine(device);
  GameScene::Build(engine, GameApp::SceneOptions(options));
  if (!options.script.empty()) {
    return GameScript::Run(engine, device, options.script);
  }
  // Without a script the run ends after --frames frames (one frame when none is given, so
  // a bare --headless start checks that the game comes up and exits).
  const int64_t frames = options.frames.value_or(1);
  if (frames > 0) {
    device.SetFrameLimit(frames);
    engine.Run();
  }
  return 0;
}

}  // namespace

GameSceneOptions GameApp::SceneOptions(const Options& options) {
  GameSceneOptions scene;
  scene.debug = options.debug;
  scene.ads = options.ads == "off"    ? AdsMode::Off
              : options.ads == "fail" ? AdsMode::Fail
                                      : AdsMode::Ok;
  return scene;
}

void GameApp::ConfigureDevice(const Options& options, Device& device) {
  if (options.safeArea) {
    const std::array<int, 4>& insets = *options.safeArea;
    device.SimulateInsets(glm::vec4(insets[0], insets[1], insets[2], insets[3]));
  }
}

GameServicesDescription GameApp::ServicesDescription(const Options& options) {
  GameServicesDescription services;
  services.dataDir = DataDir(options);
  if (!options.externalDir.empty()) {
    services.externalDir = options.externalDir;
  }
  services.language = options.lang;
  services.seed = options.seed;
  services.textMeasurer = FontMeasurer();
  // Headless, sounds and system requests are recorded; the window sets its own devices.
  if (options.headless) {
    services.audio = std::make_shared<RecordingAudioOutput>();
    services.system = std::make_shared<RecordingSystemServices>();
  }
  services.saveThread = true;
  return services;
}

int GameApp::Run(const Options& options) {
#ifdef __EMSCRIPTEN__
  // The page keeps the game, its services included, after main has returned.
  if (!options.headless) {
    return WebRunner::Run(options);
  }
#endif
  const GameServices services(ServicesDescription(options));
  int exitCode = 0;
  if (options.headless) {
    exitCode = RunHeadless(options);
  } else {
#if defined(LIFTLOAD_HAS_DESKTOP) && !defined(__EMSCRIPTEN__)
    exitCode = DesktopRunner::Run(options);
#else
    std::cerr << "liftload: this build has no desktop window; run with --headless --frames N"
                 " or --headless --script FILE\n";
    exitCode = 1;
#endif
  }
  return exitCode;
}

}  // namespace liftload
