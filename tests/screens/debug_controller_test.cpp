/*
 * Drives the debug panel's handlers directly and checks their effect on the game scene, the player
 * record and the sounds. The stepper cases set a value, click once and compare both the stored
 * number and its label. The other tests start a stage or leave the game on the title, call a
 * handler, and let time run where the outcome appears only later.
 */
#include "screens/debug_controller.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "data/user_data.h"
#include "platform/box_collider.h"
#include "platform/prefs.h"
#include "platform/ui/text.h"
#include "screens/stage_select_controller.h"
#include "stage/character.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

class DebugControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before the scene is built, so the game starts with page 2 already stored; the
    // restart test without a stage expects that page to come back.
    Prefs::SetInt(StageSelectController::PREF_CURRENT_PAGE, 2);
    game_.Build(true);
    stageSelectUI_ = &game_.Panel("StageSelectUI");
    clearUI_ = &game_.Panel("ClearUI");
    select_ = &game_.stageSelect();
    debug_ = game_.gameController().GetComponent<DebugController>();
    game_.Frame();  // the title is up
    // A known balance: the clear test expects it to go from 3 to 4.
    UserData::GetInstance().coins = 3;
  }

  void StartStage() {
    game_.StartPuzzle(5, 3, {{50, 0}, {30, 1}, {20, 2}, {40, 2}, {10, 0}});
    // Boarding two people first means the handlers are tried on a stage already under way, not on
    // an untouched one.
    game_.Board(1, 2);
    game_.Board(3, 0);
  }

  GameTestScene game_;
  GameObject* stageSelectUI_ = nullptr;
  GameObject* clearUI_ = nullptr;
  StageSelectController* select_ = nullptr;
  DebugController* debug_ = nullptr;
};

enum class Stepper { Elevators, Characters, Decimals };

// One click on one stepper: the value before it, the amount passed to the handler, and the value
// that must be stored and shown afterwards.
struct StepCase {
  const char* name;
  Stepper stepper;
  int32_t start;
  int32_t step;
  int32_t expected;
};

class DebugStepper : public DebugControllerTest, public ::testing::WithParamInterface<StepCase> {
 protected:
  // Returns a reference so that the test can write the starting value straight into the
  // controller, without going through a click.
  int32_t& Value() {
    switch (GetParam().stepper) {
      case Stepper::Elevators:
        return debug_->elevators;
      case Stepper::Characters:
        return debug_->characters;
      case Stepper::Decimals:
        // Leaves the switch for the return below it, so that the function has a return value on
        // every path.
        break;
    }
    return debug_->decimals;
  }
  void Click(int32_t step) {
    switch (GetParam().stepper) {
      case Stepper::Elevators:
        return debug_->OnClickElevators(step);
      case Stepper::Characters:
        return debug_->OnClickCharacters(step);
      case Stepper::Decimals:
        return debug_->OnClickDecimals(step);
    }
  }
  const std::string& Shown() {
    switch (GetParam().stepper) {
      case Stepper::Elevators:
        return debug_->textElevators->text;
      case Stepper::Characters:
        return debug_->textCharacters->text;
      case Stepper::Decimals:
        break;
    }
    return debug_->textDecimals->text;
  }
};

// The cases pin the ranges 2 to 6 for elevators, 3 to 24 for characters and -1 to 1 for decimals.
// In CharactersHugeStep the plain sum 16 + 2147483647 = 2147483663 does not fit in int32_t, yet
// the result must be 24, so the limit has to hold for steps of any size.
TEST_P(DebugStepper, StaysWithinItsRange) {
  Value() = GetParam().start;
  Click(GetParam().step);
  EXPECT_EQ(Value(), GetParam().expected);
  EXPECT_EQ(Shown(), std::to_string(GetParam().expected));
}

// The last argument names each case after its name field, which must therefore be unique and made
// of characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugStepper,
    ::testing::Values(StepCase{"ElevatorsAboveSix", Stepper::Elevators, 6, 1, 6},
                      StepCase{"ElevatorsDown", Stepper::Elevators, 6, -1, 5},
                      StepCase{"ElevatorsBelowTwo", Stepper::Elevators, 2, -1, 2},
                      StepCase{"CharactersBelowThree", Stepper::Characters, 3, -1, 3},
                      StepCase{"CharactersUp", Stepper::Characters, 16, 1, 17},
                      StepCase{"CharactersAbove24", Stepper::Characters, 24, 1, 24},
                      StepCase{"CharactersHugeStep", Stepper::Characters, 16, INT32_MAX, 24},
                      StepCase{"DecimalsBelowMinusOne", Stepper::Decimals, -1, -1, -1},
                      StepCase{"DecimalsAboveOne", Stepper::Decimals, 1, 1, 1},
                      StepCase{"DecimalsHugeStepDown", Stepper::Decimals, 0, INT32_MIN, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugControllerTest, ShowsItsStartingValues) {
  EXPECT_EQ(debug_->textElevators->text, "6");
  EXPECT_EQ(debug_->textCharacters->text, "16");
  EXPECT_EQ(debug_->textDecimals->text, "1");
}

TEST_F(DebugControllerTest, ClearSolvesTheStageThroughTheNormalClear) {
  StartStage();

  debug_->OnClickClear();
  for (int i = 0; i < 5; ++i) {
    // Checked before any time passes: the handler itself has to put each person into the answer
    // elevator.
    EXPECT_EQ(game_.RidesIn(i), game_.CharacterAt(i).answer);
  }
  game_.Advance(0.6f);
  // At this same moment the Answer test already sees the panel with "Try Again", so a hidden panel
  // here shows that the clear took the other route.
  EXPECT_FALSE(game_.Panel("StageClearUI").activeSelf());  // no try-again panel on the way
  game_.Advance(0.5f);

  UserData& record = UserData::GetInstance();
  // The record counts from zero, so stage 5 is entry 4.
  EXPECT_EQ(record.clears[4], 1);
  EXPECT_EQ(record.coins, 4);
  // The stage number has already moved on to 6 while the panel still waits for the player.
  EXPECT_EQ(game_.stage().stage, 6);
  EXPECT_TRUE(game_.Panel("StageClearUI").activeSelf());
  EXPECT_TRUE(game_.Panel("StageClearUI").Find("TextStageClear")->activeSelf());
  EXPECT_EQ(game_.Panel("StageClearUI").Find("ButtonNextStage/Text")->GetComponent<Text>()->text,
            "Next Stage");
  EXPECT_TRUE(game_.InputEnabled());
  for (int j = 0; j < 3; ++j) {
    EXPECT_TRUE(game_.ElevatorCollider(j).enabled()) << "elevator " << j;
  }
  EXPECT_EQ(game_.Plays("clearSE"), 1);
}

TEST_F(DebugControllerTest, AnswerGivesTheStageUp) {
  StartStage();

  debug_->OnClickAnswer();
  game_.Advance(0.6f);

  EXPECT_TRUE(game_.Panel("StageClearUI").activeSelf());
  EXPECT_EQ(game_.Panel("StageClearUI").Find("ButtonNextStage/Text")->GetComponent<Text>()->text,
            "Try Again");
  // Giving up must not count as a clear.
  EXPECT_EQ(UserData::GetInstance().clears[4], 0);
}

TEST_F(DebugControllerTest, RestartWithoutAStageShowsTheLastPage) {
  game_.stage().stage = 80;  // from a stage left earlier
  // Opened by hand so that the check below proves the restart closed it.
  clearUI_->SetActive(true);

  debug_->OnClickRestart();

  EXPECT_FALSE(clearUI_->activeSelf());
  EXPECT_TRUE(stageSelectUI_->activeSelf());
  EXPECT_EQ(select_->currentPage, 2);
  EXPECT_EQ(game_.Plays("showStageSelectSE"), 1);
}

TEST_F(DebugControllerTest, RestartLeavesARunningStage) {
  StartStage();
  // Overwrites the number of the running stage, so the expected page 4 cannot be confused with the
  // stored page 2.
  game_.stage().stage = 80;

  debug_->OnClickRestart();

  EXPECT_FALSE(game_.stage().characters.has_value());
  EXPECT_FALSE(game_.Panel("StageUI").activeSelf());
  EXPECT_TRUE(stageSelectUI_->activeSelf());
  EXPECT_EQ(select_->currentPage, 4);  // the page of the stage that was left
}

TEST_F(DebugControllerTest, ClearShowsItsPanel) {
  // This is the call that only shows the panel; OnClickClear is the one that solves a stage.
  debug_->Clear();
  EXPECT_TRUE(clearUI_->activeSelf());
}

}  // namespace
}  // namespace liftload
