#include "app/game_app.h"

#include <array>
#include <iostream>
#include <memory>

#include "app/game_script.h"
#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio_output.h"
#include "backends/headless/recording_system_services.h"
#include "content/character_model_catalogue.h"
#include "content/game_scene.h"
#include "data/user_data.h"
#include "platform/analytics_client.h"
#include "platform/audio_output.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/locale.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/save_writer.h"
#include "platform/storage.h"
#include "platform/system_services.h"
#include "screens/stage_select_controller.h"

#include "platform/ui/text_measurer.h"

#ifdef LIFTLOAD_HAS_DESKTOP
#include "app/desktop_runner.h"
#include "backends/sdl/ttf_text_measurer.h"
#endif

namespace liftload {

namespace {

constexpr const char* PREFS_FILE_NAME = "preferences.txt";

std::string DataDir(const Options& options) {
  return options.dataDir.empty() ? CommandLine::DefaultDataDir() : options.dataDir;
}

// Texts are fitted with the fonts they are drawn with, in a window and headless alike, so
// that a script sees the lines a player sees.
void UseFontMeasurer() {
#ifdef LIFTLOAD_HAS_DESKTOP
  std::string whyNot;
  if (auto measurer = TtfTextMeasurer::Open(whyNot)) {
    TextMeasurer::Set(std::move(measurer));
  } else {
    std::cerr << "liftload: " << whyNot << "; text widths are estimated\n";
  }
#endif
}

// The device services the game needs before its first scene object exists: the files
// directories, the stored preferences, the language, the shared random source, the analytics
// file and the player record (loaded, migrated from the external directory, repaired, saved).
void StartServices(const Options& options) {
  const std::string dataDir = DataDir(options);
  const std::string externalDir =
      options.externalDir.empty() ? dataDir + "/external" : options.externalDir;
  Storage::Configure(dataDir, externalDir);
  Prefs::Open(dataDir + "/" + PREFS_FILE_NAME);
  Locale::SetLanguageOverride(options.lang);
  if (options.seed) {
    Random::Seed(*options.seed);
  } else {
    const int64_t ticks = Clock::Now().Ticks();
    Random::Seed(static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32));
  }
  AnalyticsClient::Open(dataDir + "/" + AnalyticsClient::FILE_NAME);
  UserData::SetModelCountSource(&CharacterModelCatalogue::Counts);
  UserData::SetStageCountSource([] { return StageSelectController::STAGES; });
  UserData::GetInstance();
  UseFontMeasurer();
}

// The same game without a window: a fixed 1/60 s step, sounds and system requests recorded.
int RunHeadless(const Options& options) {
  if (options.reportFrames) {
    std::cerr << "liftload: --report-frames measures the desktop build; drop --headless\n";
    return 2;
  }
  AudioOutput::Set(std::make_shared<RecordingAudioOutput>());
  SystemServices::Set(std::make_shared<RecordingSystemServices>());
  HeadlessDevice device;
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

int GameApp::Run(const Options& options) {
  StartServices(options);
  // From here on saves leave the frame; the end of the run waits for the last one.
  SaveWriter::Start();
  int exitCode = 0;
  if (options.headless) {
    exitCode = RunHeadless(options);
  } else {
#ifdef LIFTLOAD_HAS_DESKTOP
    exitCode = DesktopRunner::Run(options);
#else
    std::cerr << "liftload: this build has no desktop window; run with --headless --frames N"
                 " or --headless --script FILE\n";
    exitCode = 1;
#endif
  }
  SaveWriter::Stop();
  AnalyticsClient::Close();
  return exitCode;
}

}  // namespace liftload
