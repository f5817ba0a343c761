#include "app/desktop_runner.h"

#include <iostream>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/game_script.h"
#include "backends/sdl/screenshot_folder.h"
#include "backends/sdl/sdl_audio_output.h"
#include "backends/sdl/sdl_device.h"
#include "backends/sdl/sdl_options.h"
#include "content/game_scene.h"
#include "platform/audio_output.h"
#include "platform/engine.h"
#include "platform/placeholder.h"
#include "platform/prefs.h"
#include "platform/storage.h"
#include "platform/system_services.h"
#include "services/localize.h"

namespace liftload {

namespace {

SdlOptions WindowOptions(const Options& options) {
  SdlOptions sdl;
  sdl.windowWidth = options.windowWidth;
  sdl.windowHeight = options.windowHeight;
  sdl.fullscreen = options.fullscreen;
  // With a script the report starts where the script leaves the game (see Run).
  sdl.reportFrames = options.script.empty() ? options.reportFrames.value_or(0) : 0;
  // The player's window comes back as it was left; a script's opens as the command line says,
  // so that it replays the same on any machine, and --window says the size itself.
  if (options.script.empty() && !options.windowSizeGiven) {
    sdl.remembered = WindowPlacement::Decode(Prefs::GetString(WindowPlacement::PREF_KEY));
  }
  return sdl;
}

// F12 writes into the player's pictures folder (else the data folder), and says where.
void ListenForScreenshots(SdlDevice& device) {
  device.SetScreenshotFolder(
      ScreenshotFolder::Find(ScreenshotFolder::ProcessEnvironment(), Storage::InternalDir()));
  device.SetScreenshotListener([](const std::string& file) {
    SystemServices::Get().ShowNotice(
        Placeholder::Replace(Localize::TextOf("SCREENSHOT_SAVED"), file));
  });
}

}  // namespace

int DesktopRunner::Run(const Options& options) {
  std::string whyNot;
  std::unique_ptr<SdlDevice> device = SdlDevice::Create(WindowOptions(options), whyNot);
  if (!device) {
    std::cerr << "liftload: cannot open a window (" << whyNot
              << "); without a display run liftload --headless --frames N, or --headless "
                 "--script FILE\n";
    return 1;
  }
  std::string whyNotAudible;
  std::shared_ptr<SdlAudioOutput> audio = SdlAudioOutput::Open(whyNotAudible);
  if (audio) {
    AudioOutput::Set(audio);
  }
  SystemServices::Set(device->CreateSystemServices());
  ListenForScreenshots(*device);

  GameApp::ConfigureDevice(options, *device);
  Engine engine(*device);
  GameScene::Build(engine, GameApp::SceneOptions(options));
  if (!options.script.empty()) {
    // A script sees the window but steps the game at a fixed rate, as fast as it draws, unless
    // it is to be seen and heard at a player's pace (a recording of the game's sound).
    if (!options.scriptRealTime) {
      device->SetFixedStep(true);
      device->SetFrameCap(0);
    }
    const int exitCode = GameScript::Run(engine, *device, options.script);
    if (exitCode != 0 || !options.reportFrames) {
      return exitCode;
    }
    // The script has brought the game to the scene worth measuring (a script that ends with
    // quit measures nothing): time it at the player's pace.
    device->SetFixedStep(false);
    device->StartFrameReport(*options.reportFrames);
  }
  engine.Run();
  if (options.script.empty()) {
    // Once, as the run ends: every resize would otherwise rewrite the preferences.
    Prefs::SetString(WindowPlacement::PREF_KEY, device->placement().Encode());
  }
  return 0;
}

}  // namespace liftload
