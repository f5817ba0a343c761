/*
 * Checks how the title comes up after the splash and where its buttons lead, using taps and app
 * events in a whole game scene. Most tests call ShowTitle first, while those about the splash step
 * the frames themselves: Advance brings the title up without further help, whereas FrameWith hands
 * over just the events a test names. Preferences and the record carry state across a restart, so
 * they are written before the scene is built or restarted. Outcomes are read from the panels'
 * active flags, the recorded sounds, the saved record file and the analytics lines.
 */
#include "screens/title_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_info.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui/toggle.h"
#include "screens/stage_select_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::Contains;
using testing::GameTestScene;

constexpr float ONE_FRAME = 1.0f / 60.0f;

class TitleTest : public ::testing::Test {
 protected:
  TitleController& Title() { return *game_.built().titleController; }
  GameObject& TitleUI() { return game_.Element("Canvas/TitleUI"); }
  GameObject& ConfigUI() { return game_.Element("Canvas/ConfigUI"); }
  GameObject& InfoUI() { return game_.Element("Canvas/InfoUI"); }
  GameObject& Buttons() { return game_.Element("Canvas/TitleUI/Buttons"); }
  void Tap(const std::string& path) { game_.Tap(game_.Element(path)); }
  // Builds the scene and lets the title come up after the splash screen.
  void ShowTitle() {
    // The 1.2 seconds cover the two frames until the title becomes active and the one second it
    // then takes to come up fully.
    game_.Build();
    game_.Advance(1.2f);
    // A failed ASSERT leaves only this helper, not the test that called it, so the calling test
    // runs on after the failure is reported.
    ASSERT_TRUE(Title().isShown);
  }
  std::vector<std::string> EventsNamed(const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& line : game_.AnalyticsLines()) {
      // The closing quote belongs to the search text, so "Config" does not also match a longer
      // name that begins with it.
      if (line.find("\"name\":\"" + name + "\"") != std::string::npos) {
        found.push_back(line);
      }
    }
    return found;
  }

  GameTestScene game_;
};

TEST_F(TitleTest, FirstStartSwitchesAnalyticsOnAndStoresTheVersion) {
  // A missing "LastVersion" is what marks a first start; the test would prove nothing if an
  // earlier run had left one.
  ASSERT_FALSE(Prefs::HasKey("LastVersion"));
  game_.Build();
  EXPECT_EQ(Prefs::GetString("LastVersion"), AppInfo::VersionName());
  EXPECT_EQ(Prefs::GetInt("isEnableAnalytics"), 1);
}

TEST_F(TitleTest, LaterStartsDoNotSwitchAnalyticsAgain) {
  game_.Build();
  // Build has stored the version and switched analytics on by now. The 0 stands for a later choice
  // of the player, which the restart must not overwrite.
  Prefs::SetInt("isEnableAnalytics", 0);
  game_.Restart();
  EXPECT_EQ(Prefs::GetInt("isEnableAnalytics"), 0);
  EXPECT_EQ(Prefs::GetString("LastVersion"), AppInfo::VersionName());
}

TEST_F(TitleTest, TitleComesUpAfterTheSplashWithItsMusic) {
  game_.Build();
  EXPECT_FALSE(TitleUI().activeSelf());
  game_.Advance(2 * ONE_FRAME);
  EXPECT_TRUE(TitleUI().activeSelf());
  EXPECT_EQ(game_.Music(), std::vector<std::string>{"titleBGM"});
  // The panel is active before isShown becomes true: isShown waits until the title has come up,
  // one second later.
  EXPECT_FALSE(Title().isShown);
  game_.Advance(1.0f);
  EXPECT_TRUE(Title().isShown);
}

TEST_F(TitleTest, OnlyTheStillTitleLeavesTheBuildingsLifeAsAllThatMoves) {
  game_.Build();
  game_.Advance(2 * ONE_FRAME);
  Engine& engine = game_.engine();
  EXPECT_FALSE(engine.MotionIsAmbient()) << "the title is still coming up";
  game_.Advance(1.2f);
  ASSERT_TRUE(Title().isShown);
  EXPECT_TRUE(engine.MotionIsAmbient());
  Title().OnClickStart();
  EXPECT_FALSE(engine.MotionIsAmbient()) << "the stage select screen";
}

TEST_F(TitleTest, StaysHiddenWhileTheSplashLasts) {
  game_.Build();
  // However many frames pass, the title waits for the SplashFinished event; it is active by the
  // frame after that event.
  for (int i = 0; i < 120; ++i) {
    game_.FrameWith({});
  }
  EXPECT_FALSE(TitleUI().activeSelf());
  game_.FrameWith({AppEvent::SplashFinished});
  game_.FrameWith({});
  EXPECT_TRUE(TitleUI().activeSelf());
}

TEST_F(TitleTest, BackgroundDuringTheSplashShowsTheTitleOnReturn) {
  game_.Build();
  game_.FrameWith({});
  game_.FrameWith({AppEvent::Paused});
  EXPECT_FALSE(TitleUI().activeSelf());
  // No SplashFinished is sent in this test: the return from the background alone brings up the
  // title, within the same frame.
  game_.FrameWith({AppEvent::Resumed});
  EXPECT_TRUE(TitleUI().activeSelf());
  EXPECT_FALSE(Title().isShown);
  // At a sixtieth of a second each, 61 frames last just over the second the title needs.
  for (int i = 0; i < 61; ++i) {
    game_.FrameWith({});
  }
  EXPECT_TRUE(Title().isShown);
}

TEST_F(TitleTest, PausingAfterTheTitleWasShownChangesNothing) {
  ShowTitle();
  Tap("Canvas/TitleUI/Buttons/ButtonStart");
  ASSERT_FALSE(TitleUI().activeSelf());
  game_.ClearSounds();
  game_.FrameWith({AppEvent::Paused});
  game_.FrameWith({AppEvent::Resumed});
  // Leaves the time in which a title wrongly started by the resume would have come up and played
  // its music.
  game_.Advance(1.0f);
  EXPECT_FALSE(TitleUI().activeSelf());
  EXPECT_TRUE(game_.Element("Canvas/StageSelectUI").activeSelf());
  EXPECT_TRUE(game_.Music().empty());
}

TEST_F(TitleTest, StartOpensTheStageSelectAtTheStoredPage) {
  Prefs::SetInt("currentPage", 3);
  ShowTitle();
  game_.ClearSounds();
  Tap("Canvas/TitleUI/Buttons/ButtonStart");
  EXPECT_FALSE(TitleUI().activeSelf());
  EXPECT_TRUE(game_.Element("Canvas/StageSelectUI").activeSelf());
  EXPECT_EQ(game_.built().stageSelectController->currentPage, 3);
  EXPECT_EQ(game_.Effects(), std::vector<std::string>{"showStageSelectSE"})
      << "the stage select screen plays its own sound, the start button none";
}

TEST_F(TitleTest, TogglesFollowAPoundsRecord) {
  game_.record().isPound = true;
  game_.record().Save();
  game_.Restart();
  EXPECT_TRUE(Title().toggleLB->isOn());
  EXPECT_FALSE(Title().toggleKG->isOn());
  // Setting the toggles to match the record must not count as a choice by the player and change
  // the unit.
  EXPECT_TRUE(game_.record().isPound);
}

TEST_F(TitleTest, TogglesFollowAKilogramsRecord) {
  game_.Build();
  EXPECT_TRUE(Title().toggleKG->isOn());
  EXPECT_FALSE(Title().toggleLB->isOn());
  EXPECT_FALSE(game_.record().isPound);
}

// The unit changes in the record in memory as soon as the toggle is tapped, but reaches the file
// only with OK. The test therefore compares record() with the text of RecordFile().
TEST_F(TitleTest, SwitchingToPoundsIsSavedOnlyByOK) {
  ShowTitle();
  game_.ClearSounds();
  Tap("Canvas/TitleUI/Buttons/ButtonConfig");
  EXPECT_FALSE(Buttons().activeSelf());
  EXPECT_TRUE(ConfigUI().activeSelf());
  Tap("Canvas/ConfigUI/ToggleLB");
  EXPECT_TRUE(game_.record().isPound);
  EXPECT_TRUE(Title().toggleLB->isOn());
  EXPECT_FALSE(Title().toggleKG->isOn());
  EXPECT_NE(game_.RecordFile().find("<isPound>false</isPound>"), std::string::npos)
      << "nothing is saved before OK";
  Tap("Canvas/ConfigUI/ButtonOK");
  EXPECT_NE(game_.RecordFile().find("<isPound>true</isPound>"), std::string::npos);
  EXPECT_FALSE(ConfigUI().activeSelf());
  EXPECT_TRUE(Buttons().activeSelf());
  const std::vector<std::string> config = EventsNamed("Config");
  ASSERT_EQ(config.size(), 1u);
  EXPECT_NE(config[0].find("\"unit\":\"lbs\""), std::string::npos) << config[0];
  // One sound for each of the three taps, on ButtonConfig, ToggleLB and ButtonOK. That ToggleKG
  // goes off as a consequence adds none.
  EXPECT_EQ(game_.Effects(), std::vector<std::string>(3, "buttonSE"));
}

// A tap on the other unit changes two toggles, one on and one off, yet the unit may flip only
// once; a second flip would bring back the old unit.
TEST_F(TitleTest, EverySwitchFlipsTheUnitOnce) {
  ShowTitle();
  Tap("Canvas/TitleUI/Buttons/ButtonConfig");
  Tap("Canvas/ConfigUI/ToggleLB");
  EXPECT_TRUE(game_.record().isPound);
  Tap("Canvas/ConfigUI/ToggleLB");
  EXPECT_TRUE(game_.record().isPound) << "the choice that is on stays on";
  Tap("Canvas/ConfigUI/ToggleKG");
  EXPECT_FALSE(game_.record().isPound);
  Tap("Canvas/ConfigUI/ToggleKG");
  EXPECT_FALSE(game_.record().isPound);
}

TEST_F(TitleTest, InformationPanelOpensAndCloses) {
  ShowTitle();
  Tap("Canvas/TitleUI/Buttons/ButtonInfo");
  EXPECT_TRUE(InfoUI().activeSelf());
  EXPECT_FALSE(Buttons().activeSelf());
  EXPECT_EQ(EventsNamed("LookInfo").size(), 1u);
  Tap("Canvas/InfoUI/ButtonOK");
  EXPECT_FALSE(InfoUI().activeSelf());
  EXPECT_TRUE(Buttons().activeSelf());
}

TEST_F(TitleTest, SoundButtonOpensTheSoundPanelOverTheTitle) {
  ShowTitle();
  Tap("Canvas/TitleUI/Buttons/ButtonSound");
  // The sound panel replaces the whole title, unlike the config and info panels, which hide only
  // the Buttons group.
  EXPECT_FALSE(TitleUI().activeSelf());
  EXPECT_TRUE(game_.Element("Canvas/SoundUI").activeSelf());
  Tap("Canvas/SoundUI/ButtonOK");
  EXPECT_TRUE(TitleUI().activeSelf());
  EXPECT_FALSE(game_.Element("Canvas/SoundUI").activeSelf());
}

}  // namespace
}  // namespace liftload
