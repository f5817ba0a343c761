#include "content/game_services.h"

#include "content/character_model_catalogue.h"
#include "platform/analytics_client.h"
#include "platform/audio_output.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/save_writer.h"
#include "platform/storage.h"
#include "platform/system_services.h"
#include "platform/ui/text_measurer.h"
#include "screens/stage_select_controller.h"
#include "services/analytics_manager.h"
#include "services/localize.h"

namespace liftload {

namespace {

// The stage count every run starts from; the stage select screen lowers it to the stages the
// catalogue holds.
constexpr int STAGES_AT_START = 300;

uint32_t SeedFromClock() {
  const int64_t ticks = Clock::Now().Ticks();
  return static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32);
}

}  // namespace

GameServices::GameServices(const GameServicesDescription& description) : description_(description) {
  // The devices first: the file system, the clock and the sound device are what the player
  // record, the seed and the first sounds reach for.
  Storage::SetFileSystem(description_.fileSystem);
  if (description_.clock) {
    Clock::SetSource(description_.clock);
  }
  AudioOutput::Set(description_.audio);
  SystemServices::Set(description_.system);
  TextMeasurer::Set(description_.textMeasurer);

  Storage::Configure(description_.dataDir,
                     description_.externalDir.value_or(description_.dataDir + "/external"));
  if (description_.prefsFileName.empty()) {
    Prefs::Close();
  } else {
    Prefs::Open(DataFile(description_.prefsFileName));
  }
  Locale::SetLanguageOverride(description_.language);
  Localize::Reset();
  Random::Seed(description_.seed.value_or(SeedFromClock()));
  AnalyticsManager::Reset();
  AnalyticsClient::Open(DataFile(AnalyticsClient::FILE_NAME));

  StageSelectController::STAGES = STAGES_AT_START;
  UserData::Reset();
  if (description_.modelCounts) {
    UserData::SetModelCountSource(description_.modelCounts);
  } else {
    UserData::SetModelCountSource(&CharacterModelCatalogue::Counts);
  }
  UserData::SetStageCountSource([] { return StageSelectController::STAGES; });
  UserData::GetInstance();
  if (description_.saveThread) {
    SaveWriter::Start();
  }
}

GameServices::~GameServices() {
  // The last saves land before the files they write to are let go.
  SaveWriter::Stop();
  AnalyticsClient::Close();
  UserData::Reset();
  UserData::SetModelCountSource(nullptr);
  UserData::SetStageCountSource(nullptr);
  StageSelectController::STAGES = STAGES_AT_START;
  AnalyticsManager::Reset();
  Random::Seed(Random::DEFAULT_SEED);
  Locale::SetLanguageOverride("");
  Localize::Reset();
  Prefs::Close();
  Storage::Configure("", "");
  TextMeasurer::Set(nullptr);
  SystemServices::Set(nullptr);
  AudioOutput::Set(nullptr);
  Clock::ResetSource();
  Storage::SetFileSystem(nullptr);
}

std::string GameServices::DataFile(const std::string& name) const {
  return description_.dataDir + "/" + name;
}

}  // namespace liftload
