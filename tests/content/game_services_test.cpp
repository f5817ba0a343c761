/*
 * Starts the game's services from a description and checks the global state they set up, what
 * remains of it once they stop, and what a second start reads back. The fixture supplies a
 * temporary directory, a fixed clock, a fixed seed and a recording audio output, and tests change
 * single fields before constructing GameServices. The services live as long as that local object,
 * so tests that look at the state after a stop put it in an inner block.
 */
#include "content/game_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/headless/recording_audio_output.h"
#include "data/user_data.h"
#include "platform/analytics_client.h"
#include "platform/audio_output.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/save_writer.h"
#include "platform/storage.h"
#include "platform/temp_dir.h"
#include "screens/stage_select_controller.h"
#include "services/localize.h"

namespace liftload {
namespace {

using testing::TempDir;

// The same moment comes back from each call, so a test can compare ticks for equality.
DateTime ChristmasEve() {
  return *DateTime::FromParts(2026, 12, 24, 9, 30, 0, 0, DateTimeKind::LOCAL, 540);
}

class GameServicesTest : public ::testing::Test {
 protected:
  GameServicesDescription Description() const {
    GameServicesDescription description;
    description.dataDir = dir_.Path();
    description.language = "ja";
    description.seed = 77u;
    description.clock = ChristmasEve;
    description.audio = audio_;
    return description;
  }

  TempDir dir_;
  // Shared with the description, so the recorder outlives the services and its address can still
  // be compared after they stop.
  std::shared_ptr<RecordingAudioOutput> audio_ = std::make_shared<RecordingAudioOutput>();
};

TEST_F(GameServicesTest, StartsEveryServiceFromTheDescription) {
  const GameServices services(Description());

  EXPECT_EQ(Storage::InternalDir(), dir_.Path());
  EXPECT_EQ(Storage::ExternalDir(), dir_.Path() + "/external");
  EXPECT_EQ(Prefs::FilePath(), dir_.File("preferences.txt"));
  EXPECT_EQ(Localize::systemLanguage(), "ja");
  EXPECT_EQ(Random::seed(), 77u);
  EXPECT_EQ(Clock::Now().Ticks(), ChristmasEve().Ticks());
  EXPECT_EQ(&AudioOutput::Get(), audio_.get());
  EXPECT_TRUE(AnalyticsClient::IsOpen());
  EXPECT_NE(UserData::Held(), nullptr);
  EXPECT_EQ(UserData::FilePath(), dir_.File(UserData::FILE_NAME));
  EXPECT_EQ(UserData::StageCount(), StageSelectController::STAGES);
  EXPECT_FALSE(SaveWriter::IsRunning());
}

TEST_F(GameServicesTest, StoppingLeavesWhatAFreshProcessHas) {
  {
    GameServicesDescription description = Description();
    description.saveThread = true;
    const GameServices services(description);
    ASSERT_TRUE(SaveWriter::IsRunning());
    // Changed on purpose while the services run: the check for 300 below passes only if stopping
    // puts the count back.
    StageSelectController::STAGES = 12;
  }

  EXPECT_FALSE(SaveWriter::IsRunning());
  EXPECT_FALSE(AnalyticsClient::IsOpen());
  EXPECT_EQ(UserData::Held(), nullptr);
  EXPECT_EQ(UserData::StageCount(), UserData::STAGES_WITHOUT_SOURCE);
  EXPECT_EQ(StageSelectController::STAGES, 300);
  EXPECT_TRUE(Prefs::FilePath().empty());
  EXPECT_TRUE(Storage::InternalDir().empty());
  EXPECT_EQ(Random::seed(), Random::DEFAULT_SEED);
  EXPECT_EQ(Localize::systemLanguage(), Locale::SystemLanguage());
  // The fixture still holds the recorder here, so another output cannot have been given the same
  // address.
  EXPECT_NE(&AudioOutput::Get(), audio_.get());
  EXPECT_NE(Clock::Now().Ticks(), ChristmasEve().Ticks());
}

TEST_F(GameServicesTest, NoExternalDirectoryAndPreferencesInMemoryWhenAsked) {
  GameServicesDescription description = Description();
  description.externalDir = "";
  description.prefsFileName = "";
  const GameServices services(description);

  EXPECT_TRUE(Storage::ExternalDir().empty());
  // A preference is set before looking for the file, so its absence is checked after a real
  // change.
  Prefs::SetInt("isMuteBGM", 1);
  EXPECT_TRUE(Prefs::FilePath().empty());
  EXPECT_FALSE(Storage::Exists(dir_.File("preferences.txt")));
}

// Without a seed two runs draw differently: the seed comes from the clock.
TEST_F(GameServicesTest, WithoutASeedTheClockSeedsTheRun) {
  GameServicesDescription description = Description();
  description.seed.reset();
  const GameServices services(description);

  EXPECT_NE(Random::seed(), Random::DEFAULT_SEED);
}

// A second run on the same directory finds what the first one saved, as a restart does.
TEST_F(GameServicesTest, ASecondStartReadsTheFilesTheFirstLeft) {
  {
    const GameServices first(Description());
    // Preferences get no save call here, unlike the user data below, so the value has to reach the
    // second start without one.
    Prefs::SetInt("isMuteSE", 1);
    UserData::GetInstance().coins = 5;
    ASSERT_TRUE(UserData::GetInstance().Save());
  }
  const GameServices second(Description());

  EXPECT_EQ(Prefs::GetInt("isMuteSE", 0), 1);
  EXPECT_EQ(UserData::GetInstance().coins, 5);
}

}  // namespace
}  // namespace liftload
