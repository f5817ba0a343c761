/*
 * Follows a stage through its life: opened from the select screen, split, played, checked, then
 * cleared, given up or left. StageController is driven both by its buttons and by CheckAnswer, and
 * the tests read the outcome from the elevators, the people, the panels, the sounds, the analytics
 * and the ad counter. Opening and clearing both run on timers, exposed through startStageHandle
 * and stageClearHandle, so the order of starting, acting and advancing the clock matters.
 * SetPuzzle replaces the random weights and capacities where a test needs known numbers.
 */
#include "stage/stage_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/user_data.h"
#include "demo/demo_controller.h"
#include "platform/game_object.h"
#include "platform/physics_raycaster.h"
#include "platform/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "screens/stage_select_controller.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/recording_ad_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::Contains;
using testing::GameTestScene;
using testing::RecordingAdController;

// The game's scene with an ad controller that counts what the stage asks of it.
void BuildCountingAds(GameTestScene& scene, RecordingAdController*& ads) {
  GameSceneOptions options;
  options.ads = AdsMode::Off;
  scene.Build(options, [&ads](GameTestScene& game) {
    // The pointer is written through the caller's reference and points at a component in the
    // scene, so it must not be used after the scene is gone.
    ads = &game.scene().CreateObject("AdController").AddComponent<RecordingAdController>();
  });
}

class StageControllerTest : public ::testing::Test {
 protected:
  // Member initialisers run before this body, so the nullptr default of ads_ cannot wipe out the
  // pointer set here.
  StageControllerTest() { BuildCountingAds(scene_, ads_); }

  StageController& Stage() { return scene_.stage(); }
  Elevator& Lift(int j) { return scene_.elevator(j); }
  Character& Person(int i) { return scene_.CharacterAt(i); }
  bool InputOn() { return scene_.InputEnabled(); }
  bool PickingOn() { return scene_.PickingEnabled(); }
  GameObject& StageUI() { return scene_.Panel("StageUI"); }
  GameObject& StageClearUI() { return scene_.Panel("StageClearUI"); }
  GameObject& StageSelectUI() { return scene_.Panel("StageSelectUI"); }

  GameTestScene scene_;
  RecordingAdController* ads_ = nullptr;
};

TEST_F(StageControllerTest, StageFromTheSelectScreenWaitsForTheDemoToEnd) {
  scene_.ToStageSelect();  // the title's demo runs behind it
  ASSERT_TRUE(scene_.demo().IsRunning());
  ASSERT_TRUE(StageSelectUI().activeSelf());
  scene_.ClearSounds();
  scene_.OpenStageFromSelect(8);
  EXPECT_FALSE(StageSelectUI().activeSelf());
  EXPECT_FALSE(scene_.demo().IsRunning());
  // Stage 8 has 6 people and 3 elevators; the people exist at once, although the puzzle is not
  // ready for another two seconds.
  EXPECT_EQ(scene_.Characters().size(), 6u);
  EXPECT_EQ(scene_.Music(), std::vector<std::string>{"gameBGM"});

  // The clock steps lie on both sides of each event: nothing is heard at 1.4 s, the start sound
  // has played by 1.6 s, and the stage is playable by 2.1 s.
  scene_.Advance(1.4f);
  EXPECT_FALSE(Contains(scene_.Effects(), "stageStartSE"));
  EXPECT_TRUE(scene_.Characters().front()->enabled() == false) << "they walk in for 2 s";

  scene_.Advance(0.2f);  // 1.6 s: the start sound and the split, capacities not yet shown
  EXPECT_TRUE(Contains(scene_.Effects(), "stageStartSE"));
  // An elevator without a stage controller has not been set up for play yet, so this marks the
  // state between the split and the opening.
  EXPECT_FALSE(Lift(0).stageController);
  EXPECT_FALSE(StageUI().activeSelf());

  scene_.Advance(0.5f);  // 2.1 s
  EXPECT_TRUE(Lift(0).stageController);
  EXPECT_TRUE(StageUI().activeSelf());
  EXPECT_TRUE(scene_.Characters().front()->enabled());
  float total = 0.0f;
  for (int j = 0; j < 3; ++j) {
    total += Lift(j).capacity;
  }
  float weights = 0.0f;
  for (Character* person : scene_.Characters()) {
    weights += person->weight;
  }
  // The two totals add the same weights in different orders, so they are compared within a few
  // float steps and not exactly.
  EXPECT_FLOAT_EQ(total, weights);
  EXPECT_EQ(scene_.AnalyticsEvents(), std::vector<std::string>{"StageStart"});
  EXPECT_EQ(ads_->loads, 1);
}

TEST_F(StageControllerTest, EveryElevatorHoldsExactlyTheWeightOfItsAnswerPeople) {
  scene_.StartStageNow(100);  // 24 people, 6 elevators
  std::array<float, 6> sums{};
  for (Character* person : scene_.Characters()) {
    // answer is an elevator index, so adding up the people by answer rebuilds the capacities from
    // the result of the split.
    sums[static_cast<size_t>(person->answer)] += person->weight;
  }
  for (int j = 0; j < 6; ++j) {
    EXPECT_FLOAT_EQ(Lift(j).capacity, sums[static_cast<size_t>(j)]) << "elevator " << j;
    // Dealing gives each of the six elevators some of the 24 people, so an elevator with nothing
    // to carry would mean that the split went wrong.
    EXPECT_GT(Lift(j).capacity, 0.0f);
  }
}

TEST_F(StageControllerTest, NextStageStartsAtOnce) {
  scene_.StartStageNow(1);
  scene_.SolveByAnswers();
  scene_.Advance(1.1f);
  scene_.ClearSounds();
  Stage().OnClickNextStage();
  EXPECT_EQ(Stage().stage, 2);
  EXPECT_TRUE(Contains(scene_.Effects(), "stageStartSE"));
  EXPECT_TRUE(Lift(0).stageController);
  // The label shows the weight still lacking, then the capacity. With nobody on board both numbers
  // are the capacity, which is why it is passed twice.
  EXPECT_EQ(Lift(0).LoadText(Lift(0).capacity, Lift(0).capacity, "#,0", "kg"), scene_.LoadLabel(0));
  EXPECT_TRUE(StageUI().activeSelf());
  // Unlike the way in from the select screen, no opening timer may be left running here.
  EXPECT_FALSE(Stage().startStageHandle().IsRunning());
}

TEST_F(StageControllerTest, ElevatorsBeyondTheStageAreHiddenFromTheLastDown) {
  scene_.StartStageNow(100);  // all six shown
  std::vector<std::string> hidden;
  // The listener is added after stage 100 has started, so it records just the changes made by the
  // next start.
  scene_.scene().AddDeactivateListener([&hidden](GameObject& object) {
    if (object.tag == "Elevator") {
      hidden.push_back(object.name());
    }
  });
  scene_.StartStageNow(8);
  // Stage 8 keeps elevators 0 to 2; the names count from zero, so 5, 4 and 3 are switched off in
  // that order.
  EXPECT_EQ(hidden, (std::vector<std::string>{"Elevator5", "Elevator4", "Elevator3"}));
  for (int j = 0; j < 3; ++j) {
    EXPECT_TRUE(Lift(j).gameObject().activeSelf());
  }
}

struct TitleCase {
  std::string language;
  std::string title;
};

class StageTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(StageTitleTest, ReadsTheWordStageAndTheNumber) {
  // The language is chosen when the scene is constructed, before Build makes the texts.
  GameTestScene scene(GetParam().language);
  scene.Build();
  scene.StartStageNow(42);
  EXPECT_EQ(scene.TextOf("StageUI", "TextStage"), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Languages, StageTitleTest,
                         ::testing::Values(TitleCase{"en", "Stage 42"},
                                           TitleCase{"ja", "ステージ 42"}));

TEST_F(StageControllerTest, AnySplitThatFillsEveryElevatorClears) {
  scene_.StartStageNow(2);  // 4 people, 2 elevators
  // Both 50 + 50 and 30 + 70 make 100, so the two pairs can trade elevators and still fill them
  // exactly.
  scene_.SetPuzzle({50, 50, 30, 70}, {100, 100});
  Person(0).answer = 0;
  Person(1).answer = 0;
  Person(2).answer = 1;
  Person(3).answer = 1;
  // The player pairs them the other way round.
  Lift(0).AddCharacter(&Person(2), true);
  Lift(1).AddCharacter(&Person(0), true);
  // Elevator 1 is now full, and elevator 0 lacks 100 - 30 = 70, just what the last person on the
  // floor weighs. That person boards without being moved by the player, which completes the stage.
  Lift(1).AddCharacter(&Person(1), true);
  ASSERT_TRUE(Stage().stageClearHandle().IsRunning()) << "not solved yet";
  EXPECT_EQ(Person(3).elevator.get(), &Lift(0));
  EXPECT_FALSE(InputOn());
  EXPECT_FALSE(StageUI().activeSelf());
  scene_.Advance(1.1f);
  EXPECT_TRUE(StageClearUI().activeSelf());
  // clears[1] is stage 2: the clear counts although nobody stands in the elevator named by answer.
  EXPECT_EQ(UserData::GetInstance().clears[1], 1);
}

TEST_F(StageControllerTest, TwoElevatorsShortOfWeightDoNotClear) {
  scene_.StartStageNow(2);
  scene_.SetPuzzle({20, 60, 30, 50}, {50, 110});
  Lift(0).AddCharacter(&Person(0), true);  // lacks 30
  Lift(1).AddCharacter(&Person(1), true);  // lacks 50; the floor holds 30 + 50
  // The people left would fit the gaps one by one, 30 and 50, but with two elevators unfinished
  // the choice is still the player's, so nobody may be boarded automatically.
  Stage().CheckAnswer();
  EXPECT_FALSE(Stage().stageClearHandle().IsRunning());
  EXPECT_FALSE(Person(2).elevator);
  EXPECT_FALSE(Person(3).elevator);
  EXPECT_TRUE(InputOn());
  EXPECT_TRUE(StageUI().activeSelf());
}

class OverloadTest : public ::testing::TestWithParam<int> {};

// The weights add up to the total capacity, 60 + 40 = 50 + 50, and everyone is on board, so
// neither an empty floor nor a matching total may count as solved. One elevator is 10 over and the
// other 10 short.
TEST_P(OverloadTest, OneOverloadedElevatorBlocksTheClear) {
  GameTestScene scene;
  scene.Build();
  scene.StartStageNow(2);
  int overloaded = GetParam();
  scene.SetPuzzle({60, 40, 0, 0}, {50, 50});
  std::vector<Character*> people = scene.Characters();
  scene.elevator(overloaded).AddCharacter(people[0], false);
  scene.elevator(1 - overloaded).AddCharacter(people[1], false);
  // The two weightless people board as well, so that the floor is empty without changing any load.
  scene.elevator(0).AddCharacter(people[2], false);
  scene.elevator(0).AddCharacter(people[3], false);
  scene.stage().CheckAnswer();
  EXPECT_FALSE(scene.stage().stageClearHandle().IsRunning());
  EXPECT_TRUE(scene.Panel("StageUI").activeSelf());
}

// Trying both positions shows that the check looks at each elevator and does not settle on the
// first or the last one.
INSTANTIATE_TEST_SUITE_P(FirstOrSecond, OverloadTest, ::testing::Values(0, 1));

TEST_F(StageControllerTest, TheLastFloorPeopleBoardTheElevatorTheyFitByThemselves) {
  scene_.StartStageNow(3);  // 4 people, 3 elevators
  scene_.SetPuzzle({100, 50, 30, 40}, {100, 80, 40});
  // Elevator 2 is filled beforehand with the flag off. The next call, with the flag on, is the one
  // expected to finish the stage without a separate CheckAnswer.
  Lift(2).AddCharacter(&Person(3), false);
  scene_.ClearSounds();
  Lift(0).AddCharacter(&Person(0), true);
  // With elevators 0 and 2 full, elevator 1 lacks 80, which is exactly the 50 + 30 left on the
  // floor.
  EXPECT_EQ(Person(1).elevator.get(), &Lift(1));
  EXPECT_EQ(Person(2).elevator.get(), &Lift(1));
  EXPECT_EQ(scene_.LoadLabel(1), "0 / 80kg");
  // Two people board by themselves, yet the move sound is expected once.
  EXPECT_EQ(scene_.Effects(), (std::vector<std::string>{"elevatorJustChimeSE", "moveSE"}));
  EXPECT_FALSE(InputOn());
  scene_.Advance(0.9f);
  EXPECT_FALSE(StageClearUI().activeSelf()) << "the riders settle for 1 s";
  scene_.Advance(0.2f);
  EXPECT_TRUE(StageClearUI().activeSelf());
}

TEST_F(StageControllerTest, ACheckWithNoStageRunningDoesNothing) {
  Stage().CheckAnswer();
  EXPECT_FALSE(Stage().stageClearHandle().IsRunning());
  EXPECT_TRUE(InputOn());
}

TEST_F(StageControllerTest, ASolvedStageCountsOnce) {
  scene_.StartStageNow(5);
  scene_.SolveByAnswers();
  // The first extra check comes while the clear is pending and the second after it has been
  // carried out; neither may start another clear.
  Stage().CheckAnswer();
  scene_.Advance(1.1f);
  Stage().CheckAnswer();
  scene_.Advance(1.1f);
  EXPECT_EQ(UserData::GetInstance().clears[4], 1);
  // The stage number has moved on to 6 by the time of the last check, so a repeated clear could
  // also have been booked there, in clears[5].
  EXPECT_EQ(UserData::GetInstance().clears[5], 0);
  EXPECT_EQ(UserData::GetInstance().coins, 1);
  EXPECT_EQ(Stage().stage, 6);
}

TEST_F(StageControllerTest, GiveUpOffersTheSameStageAgain) {
  scene_.StartStageNow(7);
  Stage().hintUsed = 1;
  Stage().GiveUp();
  EXPECT_FALSE(StageUI().activeSelf());
  EXPECT_TRUE(StageClearUI().activeSelf());
  EXPECT_FALSE(StageClearUI().Find("TextStageClear")->activeSelf());
  EXPECT_FALSE(StageClearUI().Find("Coins")->activeSelf());
  // The button of the result panel is shared: after giving up it carries this text and restarts
  // the stage instead of moving on.
  EXPECT_EQ(scene_.TextOf("StageClearUI", "ButtonNextStage/Text"), "Try Again");
  EXPECT_TRUE(StageClearUI().Find("ButtonNextStage")->activeSelf());
  EXPECT_FALSE(PickingOn());
  // Picking is off while the panel is open, but the event system has to stay on for its buttons to
  // work.
  EXPECT_TRUE(InputOn());

  std::vector<Character*> before = scene_.Characters();
  Stage().OnClickNextStage();
  EXPECT_EQ(Stage().stage, 7);
  EXPECT_EQ(Stage().hintUsed, 0);
  // The lists hold pointers, so this shows that the people were made anew and not merely put back
  // on the floor.
  EXPECT_NE(scene_.Characters(), before);
  EXPECT_FALSE(StageClearUI().activeSelf());
  EXPECT_TRUE(PickingOn());
  EXPECT_EQ(ads_->shows, 0);
  std::vector<std::string> events = scene_.AnalyticsEvents();
  // The restart happens inside the button call before the press is reported, so the second
  // StageStart comes ahead of Retry.
  EXPECT_EQ(events, (std::vector<std::string>{"StageStart", "StageStart", "Retry"}));
  EXPECT_EQ(UserData::GetInstance().clears[6], 0);
}

TEST_F(StageControllerTest, NextStageAfterAClearReportsItAndShowsAnInterstitial) {
  scene_.StartStageNow(7);
  scene_.SolveByAnswers();
  scene_.Advance(1.1f);
  Stage().OnClickNextStage();
  EXPECT_EQ(Stage().stage, 8);
  EXPECT_EQ(ads_->shows, 1);
  // One interstitial is loaded per stage start, so the second start has already asked for the next
  // one.
  EXPECT_EQ(ads_->loads, 2);
  EXPECT_EQ(scene_.AnalyticsEvents(),
            (std::vector<std::string>{"StageStart", "StageClear", "StageStart", "NextStage"}));
}

TEST_F(StageControllerTest, ReturnToStageSelectClearsTheStageAway) {
  scene_.StartStageNow(30);
  Stage().GiveUp();
  // The count is put back to 0, so the 1 expected at the end can only come from leaving for the
  // select screen.
  ads_->shows = 0;
  Stage().ReturnToStageSelect();
  scene_.Frame();
  EXPECT_FALSE(Stage().characters);
  EXPECT_EQ(scene_.scene().Find("Characters"), nullptr);
  EXPECT_EQ(scene_.Panel("Characters").childCount(), 0);
  // The loop covers all the elevators of the scene, not just those that stage 30 used.
  for (const Ref<Elevator>& lift : scene_.built().elevators) {
    EXPECT_FALSE(lift->gameObject().activeSelf());
  }
  EXPECT_FALSE(StageUI().activeSelf());
  EXPECT_FALSE(StageClearUI().activeSelf());
  EXPECT_TRUE(PickingOn());
  EXPECT_TRUE(scene_.demo().IsRunning());
  EXPECT_TRUE(StageSelectUI().activeSelf());
  EXPECT_EQ(Prefs::GetInt("currentPage"), 2);
  EXPECT_EQ(ads_->shows, 1);
}

TEST_F(StageControllerTest, LeavingWhileTheStageOpensKeepsItFromComingBack) {
  scene_.ToStageSelect();
  scene_.OpenStageFromSelect(12);
  // At 1.0 s the opening is still waiting, as the start sound is not due until about 1.5 s.
  scene_.Advance(1.0f);
  Stage().ReturnToStageSelect();
  // This takes the clock to 3.0 s, past the point where the stage would have opened, so a timer
  // that was not stopped would show itself here.
  scene_.Advance(2.0f);
  EXPECT_FALSE(StageUI().activeSelf());
  EXPECT_FALSE(Lift(0).gameObject().activeSelf());
}

// A new player plays stage 1 by hand: every person dragged into its answer elevator.
TEST_F(StageControllerTest, FirstStagePlayedByDraggingEveryoneIntoPlace) {
  scene_.ToStageSelect();
  scene_.OpenStageFromSelect(1);
  scene_.Advance(2.1f);
  for (Character* person : scene_.Characters()) {
    // Once just one elevator is unfinished, the people left on the floor may board by themselves.
    // Those already inside must not be dragged again.
    if (!person->elevator) {
      // Dragging goes through the picking and input of the game, unlike the direct AddCharacter
      // calls of the other tests, so it also covers the path from pointer to elevator.
      scene_.DragCharacterToElevator(*person, person->answer);
    }
  }
  scene_.Advance(1.1f);
  EXPECT_TRUE(StageClearUI().activeSelf());
  EXPECT_EQ(scene_.TextOf("StageClearUI", "TextStageClear"), "Stage 1 Clear!");
  EXPECT_TRUE(StageClearUI().Find("Coins")->activeSelf());
  Stage().OnClickNextStage();
  EXPECT_EQ(Stage().stage, 2);
  // The record is read from its file, which shows that the coin and the first entry of clears were
  // saved and do not just sit in memory.
  EXPECT_NE(scene_.RecordFile().find("<coins>1</coins>"), std::string::npos);
  EXPECT_NE(scene_.RecordFile().find("<clears>\n    <int>1</int>"), std::string::npos);
  std::vector<std::string> events = scene_.AnalyticsEvents();
  std::vector<std::string> expected = {"StageStart", "StageClear", "StageStart", "NextStage"};
  EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace liftload
