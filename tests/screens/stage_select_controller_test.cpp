/*
 * Drives the stage select screen inside a whole game scene and checks its paging, which stages can
 * be pressed, what is stored and what a press starts. The fixture builds the scene, runs two
 * frames and hides the title; a test then calls ShowStageSelect with a stage number, or with -1 to
 * use the stored page. Progress reaches the screen through the record and the page through the
 * "currentPage" preference, so both are set up before the screen is shown. Results are read back
 * from the buttons, the preferences, the recorded sounds and the stage controller.
 */
#include "screens/stage_select_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/stage_button.h"
#include "screens/title_controller.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::Contains;
using testing::GameTestScene;

constexpr const char* SCREEN = "Canvas/StageSelectUI";

class StageSelectTest : public ::testing::Test {
 protected:
  // The scene once the title has come up and been left: the 25 buttons exist.
  StageSelectController& Open() {
    game_.Build();
    return Started();
  }
  // Kept apart from Open so that a test can write cleared stages into the record between Build and
  // the first frames.
  StageSelectController& Started() {
    game_.Frame();
    game_.Frame();
    // Hides the title directly, because its start button would open the stage select screen and
    // play that screen's sound before the test asks for it.
    game_.built().titleController->titleUI->SetActive(false);
    return Screen();
  }
  StageSelectController& Screen() { return *game_.built().stageSelectController; }
  // A slot is the 0-based place on the current page, not a stage number: on page 6, slot 0 holds
  // stage 126.
  StageButton& ButtonOf(int slot) { return *Screen().stageButtons[static_cast<size_t>(slot)]; }
  bool Pressable(int slot) { return ButtonOf(slot).GetComponent<Button>()->interactable; }
  glm::vec4 Face(int slot) { return ButtonOf(slot).image->color; }
  bool Shown(const char* child) { return game_.Element(SCREEN).Find(child)->activeSelf(); }
  // Stages count from 1 and the array from 0, so clearing stage 100 sets clears[99].
  void Clear(int stage) {
    game_.record().clears[static_cast<size_t>(stage - 1)] = 1;
    game_.record().Save();
  }

  GameTestScene game_;
};

TEST_F(StageSelectTest, NewPlayerSeesFourPagesWithOnlyStageOneOpen) {
  StageSelectController& screen = Open();
  screen.ShowStageSelect(-1);
  // STAGES follows the progress, and other cases here expect 200 or 300 from it. With nothing
  // cleared it has to be 100, which at 25 buttons a page gives the 4 pages checked next.
  EXPECT_EQ(StageSelectController::STAGES, 100);
  EXPECT_EQ(screen.pages, 4);
  EXPECT_EQ(screen.currentPage, 1);
  EXPECT_TRUE(game_.Element(SCREEN).activeSelf());
  EXPECT_EQ(ButtonOf(0).text->text, "1");
  EXPECT_TRUE(Pressable(0));
  EXPECT_EQ(Face(0), StageButton::COLOR_OPEN);
  // Slot 0 is the open stage, so the loop starts at 1. That slot + 1 equals the stage number holds
  // on page 1 only.
  for (int slot = 1; slot < StageSelectController::BUTTONS_PER_PAGE; ++slot) {
    EXPECT_EQ(ButtonOf(slot).stage, slot + 1);
    EXPECT_FALSE(Pressable(slot)) << "stage " << slot + 1;
    EXPECT_EQ(Face(slot), StageButton::COLOR_DIMMED) << "stage " << slot + 1;
  }
  EXPECT_FALSE(Shown("ButtonLeft"));
  EXPECT_TRUE(Shown("ButtonRight"));
}

TEST_F(StageSelectTest, ShowingTheScreenPlaysItsSoundAndBringsBackTheTitleMusic) {
  StageSelectController& screen = Open();
  // Starting a stage first puts the game music on; without that the later check for the title
  // music could pass although ShowStageSelect changed nothing.
  screen.OnClickStageButton(1);
  ASSERT_EQ(game_.PlayingMusic(), "gameBGM");
  // Drops the effects of the stage start, since the list below is compared as a whole.
  game_.ClearSounds();
  screen.ShowStageSelect(1);
  EXPECT_EQ(game_.Effects(), std::vector<std::string>{"showStageSelectSE"});
  EXPECT_EQ(game_.PlayingMusic(), "titleBGM");
}

// A progress, a stage to show, and what the screen then offers.
struct ProgressCase {
  const char* name;
  std::vector<int> cleared;
  // Handed to ShowStageSelect; -1 names no stage and leaves the choice to the stored page.
  int show;
  int stages;
  int pages;
  int firstStageOnPage;
  // slot, pressable, open colour (else dimmed)
  std::vector<std::tuple<int, bool, bool>> looks;
};

// Takes WithParamInterface rather than TestWithParam, because StageSelectTest already derives from
// Test and a second Test base would clash.
class StageSelectProgressTest : public StageSelectTest,
                                public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(StageSelectProgressTest, OffersTheStagesTheProgressOpens) {
  const ProgressCase& c = GetParam();
  game_.Build();
  for (int stage : c.cleared) {
    Clear(stage);
  }
  Started();
  Screen().ShowStageSelect(c.show);
  EXPECT_EQ(StageSelectController::STAGES, c.stages);
  EXPECT_EQ(Screen().pages, c.pages);
  EXPECT_EQ(ButtonOf(0).stage, c.firstStageOnPage);
  // Pressable and colour are checked separately because they do not go together: a cleared stage
  // can still be pressed but is dimmed, as slot 0 in StageOneCleared shows.
  for (const auto& [slot, pressable, open] : c.looks) {
    EXPECT_EQ(Pressable(slot), pressable) << "stage " << ButtonOf(slot).stage;
    EXPECT_EQ(Face(slot), open ? StageButton::COLOR_OPEN : StageButton::COLOR_DIMMED)
        << "stage " << ButtonOf(slot).stage;
  }
}

// Clearing the last stage of a block of 100 opens the next block: with stage 100 cleared there are
// 200 stages on 200 / 25 = 8 pages, and stage 101 is the first on its page. Stages 99 and 199 open
// no block, so that case stays at 100 stages and 4 pages.
INSTANTIATE_TEST_SUITE_P(
    Progress, StageSelectProgressTest,
    ::testing::Values(
        ProgressCase{"StageOneCleared",
                     {1},
                     1,
                     100,
                     4,
                     1,
                     {{0, true, false}, {1, true, true}, {2, false, false}}},
        ProgressCase{
            "StageHundredCleared", {100}, 101, 200, 8, 101, {{0, true, true}, {1, false, false}}},
        ProgressCase{"StageTwoHundredCleared",
                     {100, 200},
                     201,
                     300,
                     12,
                     201,
                     {{0, true, true}, {1, false, false}}},
        ProgressCase{
            "OnlyTheLastStageOfABlockDecides", {99, 199}, -1, 100, 4, 1, {{0, true, true}}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

TEST_F(StageSelectTest, AStageNumberTurnsToItsPageAndStoresIt) {
  game_.Build();
  // Needed because page 6 lies beyond the 4 pages of the first 100 stages.
  Clear(100);
  Started();
  Screen().ShowStageSelect(137);
  // In whole numbers (137 - 1) / 25 + 1 = 6, and that page runs from (6 - 1) * 25 + 1 = 126 to
  // 150.
  EXPECT_EQ(Screen().currentPage, 6);
  EXPECT_EQ(ButtonOf(0).stage, 126);
  EXPECT_EQ(ButtonOf(24).stage, 150);
  EXPECT_EQ(Prefs::GetInt("currentPage"), 6);
}

struct StoredPageCase {
  int stored;
  int shown;
};

class StageSelectStoredPageTest : public StageSelectTest,
                                  public ::testing::WithParamInterface<StoredPageCase> {};

// The stored page is limited only for display: the preference keeps its value even when another
// page is shown.
TEST_P(StageSelectStoredPageTest, KeepsTheStoredPageWithinThePages) {
  Prefs::SetInt("currentPage", GetParam().stored);
  StageSelectController& screen = Open();
  screen.ShowStageSelect(-1);
  EXPECT_EQ(screen.currentPage, GetParam().shown);
  EXPECT_EQ(ButtonOf(0).stage, (GetParam().shown - 1) * 25 + 1);
  EXPECT_EQ(Prefs::GetInt("currentPage"), GetParam().stored) << "-1 stores nothing";
}

// Without progress there are 4 pages, so 12 becomes 4, while 0 and -5 become 1; 3 lies within the
// range and stays.
INSTANTIATE_TEST_SUITE_P(Pages, StageSelectStoredPageTest,
                         ::testing::Values(StoredPageCase{0, 1}, StoredPageCase{3, 3},
                                           StoredPageCase{12, 4}, StoredPageCase{-5, 1}));

TEST_F(StageSelectTest, RightButtonReachesTheLastPageAndHides) {
  // One page before the last, so a single press reaches page 4, whose first stage is 3 * 25 + 1 =
  // 76.
  Prefs::SetInt("currentPage", 3);
  StageSelectController& screen = Open();
  screen.ShowStageSelect(-1);
  game_.ClearSounds();
  game_.Tap(game_.Element("Canvas/StageSelectUI/ButtonRight"));
  EXPECT_EQ(screen.currentPage, 4);
  EXPECT_EQ(ButtonOf(0).stage, 76);
  EXPECT_TRUE(Shown("ButtonLeft"));
  EXPECT_FALSE(Shown("ButtonRight"));
  EXPECT_EQ(game_.Effects(), std::vector<std::string>{"pageSE"});
  EXPECT_EQ(Prefs::GetInt("currentPage"), 3) << "turning a page stores nothing";
}

TEST_F(StageSelectTest, LeftButtonOnPageTwoReachesPageOneAndHides) {
  Prefs::SetInt("currentPage", 2);
  StageSelectController& screen = Open();
  screen.ShowStageSelect(-1);
  game_.Tap(game_.Element("Canvas/StageSelectUI/ButtonLeft"));
  EXPECT_EQ(screen.currentPage, 1);
  EXPECT_FALSE(Shown("ButtonLeft"));
  EXPECT_TRUE(Shown("ButtonRight"));
}

class StageSelectOutOfRangeTest : public StageSelectTest,
                                  public ::testing::WithParamInterface<int> {};

TEST_P(StageSelectOutOfRangeTest, PlaysTheSoundAndStoresThePageButStartsNothing) {
  Prefs::SetInt("currentPage", 3);
  StageSelectController& screen = Open();
  screen.ShowStageSelect(-1);
  // With the key gone, the 3 found after the click can only have been written by the click itself.
  Prefs::DeleteKey("currentPage");
  game_.ClearSounds();
  screen.OnClickStageButton(GetParam());
  EXPECT_EQ(game_.Effects(), std::vector<std::string>{"stageSelectSE"});
  EXPECT_EQ(Prefs::GetInt("currentPage", -1), 3);
  EXPECT_TRUE(game_.Element(SCREEN).activeSelf());
  EXPECT_FALSE(game_.built().stageController->characters.has_value());
  EXPECT_EQ(game_.built().stageController->stage, 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSelectOutOfRangeTest, ::testing::Values(0, -1, 301));

TEST_F(StageSelectTest, PressingTheOpenStageStartsItAndStoresThePage) {
  StageSelectController& screen = Open();
  screen.ShowStageSelect(-1);
  game_.Frame();  // the grid lays the buttons out in the frame after the screen opens
  game_.ClearSounds();
  game_.Tap(ButtonOf(0).gameObject());
  EXPECT_FALSE(game_.Element(SCREEN).activeSelf());
  // Looks for the one sound instead of comparing the list, so other effects of the stage start do
  // not fail the test.
  EXPECT_TRUE(Contains(game_.Effects(), "stageSelectSE"));
  EXPECT_EQ(Prefs::GetInt("currentPage", -1), 1);
  const StageController& stage = *game_.built().stageController;
  EXPECT_EQ(stage.stage, 1);
  // Must stop the test on failure, since the next line dereferences the optional.
  ASSERT_TRUE(stage.characters.has_value());
  EXPECT_EQ(stage.characters->size(), 3u);
}

TEST_F(StageSelectTest, PressingALockedStageDoesNothing) {
  StageSelectController& screen = Open();
  screen.ShowStageSelect(-1);
  // As above, the buttons need this frame for their layout. Without it the tap could miss the
  // button, and the test would pass without having pressed anything.
  game_.Frame();
  game_.ClearSounds();
  game_.Tap(ButtonOf(1).gameObject());
  EXPECT_TRUE(game_.Element(SCREEN).activeSelf());
  EXPECT_TRUE(game_.Effects().empty());
  EXPECT_EQ(game_.built().stageController->stage, 0);
}

TEST_F(StageSelectTest, TitleButtonGoesBackToTheTitle) {
  StageSelectController& screen = Open();
  screen.ShowStageSelect(-1);
  game_.ClearSounds();
  game_.Tap(game_.Element("Canvas/StageSelectUI/ButtonTitle"));
  EXPECT_FALSE(game_.Element(SCREEN).activeSelf());
  EXPECT_TRUE(game_.Element("Canvas/TitleUI").activeSelf());
  EXPECT_EQ(game_.Effects(), std::vector<std::string>{"buttonSE"});
}

}  // namespace
}  // namespace liftload
