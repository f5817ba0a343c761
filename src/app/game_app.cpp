#include "app/game_app.h"

#include <iostream>

#include "content/character_model_catalogue.h"
#include "data/user_data.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/storage.h"

namespace liftload {

namespace {

constexpr const char* PREFS_FILE_NAME = "preferences.txt";

// The device services the game needs before its first scene object exists: the files
// directories, the stored preferences, the shared random source and the player record
// (loaded, migrated from the external directory, repaired and saved).
void StartServices(const Options& options) {
  const std::string dataDir =
      options.dataDir.empty() ? CommandLine::DefaultDataDir() : options.dataDir;
  const std::string externalDir =
      options.externalDir.empty() ? dataDir + "/external" : options.externalDir;
  Storage::Configure(dataDir, externalDir);
  Prefs::Open(dataDir + "/" + PREFS_FILE_NAME);
  if (options.seed) {
    Random::Seed(*options.seed);
  } else {
    const int64_t ticks = Clock::Now().Ticks();
    Random::Seed(static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32));
  }
  UserData::SetModelCountSource(&CharacterModelCatalogue::Counts);
  UserData::GetInstance();
}

}  // namespace

int GameApp::Run(const Options& options) {
  StartServices(options);
  // The frame loop comes here with the engine.
  return 0;
}

}  // namespace liftload
