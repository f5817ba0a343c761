#include "stage/stage_hints.h"
#include "platform/transform.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "data/user_data.h"
#include "platform/box_collider.h"
#include "platform/sequence_scheduler.h"
#include "platform/ui/text.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

const glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};

class StageHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.Build();
    UserData::GetInstance().coins = 3;
  }

  void Hint() { StageHints(game_.stage()).ShowHint(); }

  // Starts the answer on the stage controller, as a screen would on itself.
  SequenceHandle StartAnswer() {
    return StartSequence(game_.stage(), StageHints::ShowAnswer(game_.stage()));
  }

  bool Locked(int character) const { return game_.CharacterAt(character).isLocked; }
  int Answer(int character) const { return game_.CharacterAt(character).answer; }
  int RidesIn(int character) const { return game_.RidesIn(character); }

  GameTestScene game_;
};

TEST_F(StageHintsTest, FirstHintPlacesAndLocksTheFirstFloorCharacter) {
  game_.StartPuzzle(5, 2, {{60, 1}, {40, 0}, {30, 1}, {70, 0}});

  Hint();

  EXPECT_EQ(RidesIn(0), 1);
  EXPECT_TRUE(Locked(0));
  EXPECT_EQ(game_.WeightLabel(0).color, GREEN);
  for (int other : {1, 2, 3}) {
    EXPECT_EQ(RidesIn(other), -1);
    EXPECT_FALSE(Locked(other));
  }
  EXPECT_EQ(game_.stage().hintUsed, 1);
  EXPECT_EQ(game_.Plays("elevatorChimeSE"), 1);  // room left: the ordinary chime
}

TEST_F(StageHintsTest, HintSwapsAnswersInsteadOfDisturbingThePlayersElevator) {
  // Elevator 0 is meant for 0 and 2, elevator 1 for 1 and 3; the player put 1 (the same
  // weight as 0) into elevator 0.
  game_.StartPuzzle(5, 2, {{60, 0}, {60, 1}, {40, 0}, {40, 1}});
  game_.Board(1, 0);

  Hint();

  EXPECT_EQ(RidesIn(0), 1);  // sent where 1 belonged
  EXPECT_EQ(Answer(0), 1);
  EXPECT_TRUE(Locked(0));
  EXPECT_EQ(RidesIn(1), 0);  // left alone, and now belongs there
  EXPECT_EQ(Answer(1), 0);
  EXPECT_FALSE(Locked(1));
  EXPECT_EQ(game_.elevator(0).characters.size(), 1u);
}

TEST_F(StageHintsTest, ExchangeOnlyWithARiderThatBelongsElsewhere) {
  // Elevator 0 already holds 1, of the same weight as 0 and meant for elevator 0 as well.
  game_.StartPuzzle(5, 2, {{60, 0}, {60, 0}, {40, 1}});
  game_.Board(1, 0);

  Hint();

  EXPECT_EQ(RidesIn(0), 0);
  EXPECT_EQ(Answer(0), 0);
  EXPECT_EQ(Answer(1), 0);
  EXPECT_EQ(game_.elevator(0).characters.size(), 2u);
}

TEST_F(StageHintsTest, SecondPassMovesTheFirstMisplacedRider) {
  game_.StartPuzzle(5, 2, {{50, 0}, {30, 0}, {20, 1}, {60, 1}});
  game_.Board(0, 0);
  game_.Board(2, 0);
  game_.Board(1, 1);  // misplaced
  game_.Board(3, 1);

  Hint();

  EXPECT_EQ(RidesIn(1), 0);
  EXPECT_TRUE(Locked(1));
  EXPECT_EQ(RidesIn(2), 0);  // misplaced too, but later in the list
  EXPECT_FALSE(Locked(2));
  EXPECT_FALSE(Locked(0));
  EXPECT_FALSE(Locked(3));
}

TEST_F(StageHintsTest, SecondPassKeepsARiderThatTheExchangeSettlesAndGoesOn) {
  // Elevator 0 is meant for 0 and 2, elevator 1 for 1 and 3. The player swapped the two of
  // weight 60, and put 2 and 3 where the other belongs.
  game_.StartPuzzle(5, 2, {{60, 0}, {60, 1}, {30, 0}, {20, 1}});
  game_.Board(0, 1);
  game_.Board(1, 0);
  game_.Board(2, 1);
  game_.Board(3, 0);

  Hint();

  EXPECT_EQ(RidesIn(0), 1);  // stays where it rides: it belongs there now
  EXPECT_EQ(Answer(0), 1);
  EXPECT_TRUE(Locked(0));
  EXPECT_EQ(Answer(1), 0);
  EXPECT_FALSE(Locked(1));
  EXPECT_EQ(RidesIn(2), 0);  // the next misplaced rider takes the hint
  EXPECT_TRUE(Locked(2));
  EXPECT_EQ(RidesIn(3), 0);
  EXPECT_FALSE(Locked(3));
}

TEST_F(StageHintsTest, HintWithNothingToPlaceOnlyCountsTheHint) {
  game_.StartPuzzle(5, 2, {{50, 0}, {30, 1}, {20, 1}});
  game_.Board(0, 0);
  game_.Board(1, 1);
  game_.Board(2, 1);
  game_.ClearSounds();

  Hint();

  EXPECT_EQ(game_.stage().hintUsed, 1);
  EXPECT_TRUE(game_.ClipsPlayed().empty());
  EXPECT_EQ(RidesIn(2), 1);
}

TEST_F(StageHintsTest, HintThatFillsTheLastElevatorClearsTheStage) {
  game_.StartPuzzle(5, 2, {{50, 0}, {30, 1}});
  game_.Board(1, 1);

  Hint();
  EXPECT_FALSE(game_.InputEnabled());  // solved at once
  game_.Advance(1.1f);

  UserData& record = UserData::GetInstance();
  EXPECT_EQ(record.clears[4], 1);
  EXPECT_EQ(record.coins, 3 - 1 + 1);  // the hint is charged, the first clear pays 1
  EXPECT_TRUE(game_.Panel("StageClearUI").activeSelf());
  EXPECT_EQ(game_.Plays("elevatorJustChimeSE"), 1);
  EXPECT_EQ(game_.Plays("clearSE"), 1);
}

TEST_F(StageHintsTest, HintedSelectedCharacterIsLetGo) {
  game_.StartPuzzle(5, 2, {{60, 1}, {40, 0}, {30, 1}, {70, 0}});
  game_.CharacterAt(0).Select();

  Hint();

  EXPECT_FALSE(game_.stage().selectedCharacter);
  // Riding at a rider's scale, not enlarged as a selected person is.
  ASSERT_TRUE(game_.CharacterAt(0).elevator);
  const float rider = std::min(1.0f, game_.CharacterAt(0).elevator->transform().localScale.x);
  EXPECT_EQ(game_.CharacterAt(0).transform().localScale, glm::vec3(rider));
}

TEST_F(StageHintsTest, ShowHintOfOneCharacterSaysWhetherItPlacedIt) {
  game_.StartPuzzle(5, 2, {{60, 0}, {60, 1}, {40, 0}, {40, 1}});
  game_.Board(1, 0);
  StageHints hints(game_.stage());

  EXPECT_FALSE(hints.ShowHint(&game_.CharacterAt(0)));
  EXPECT_TRUE(Locked(0));  // locked even though it did not move
  EXPECT_EQ(RidesIn(0), -1);
  EXPECT_TRUE(hints.ShowHint(&game_.CharacterAt(0)));
  EXPECT_EQ(RidesIn(0), 1);
  EXPECT_EQ(game_.stage().hintUsed, 0);  // only the whole hint counts
}

TEST_F(StageHintsTest, AnswerMovesEveryoneWaitsAndOffersTryAgain) {
  game_.StartPuzzle(5, 3, {{50, 0}, {30, 1}, {20, 2}, {40, 2}, {10, 0}});
  StageHints(game_.stage()).ShowHint();  // 0 placed and locked
  game_.Board(1, 2);                     // misplaced
  game_.Board(3, 0);                     // misplaced
  game_.ClearSounds();

  SequenceHandle answer = StartAnswer();

  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(RidesIn(i), game_.CharacterAt(i).answer) << "character " << i;
  }
  EXPECT_TRUE(Locked(0));
  EXPECT_FALSE(Locked(1));
  EXPECT_EQ(game_.ClipsPlayed(), std::vector<std::string>{"moveSE"});
  EXPECT_FALSE(game_.InputEnabled());
  EXPECT_FALSE(game_.Panel("StageUI").activeSelf());
  for (int j = 0; j < 3; ++j) {
    EXPECT_FALSE(game_.ElevatorCollider(j).enabled()) << "elevator " << j;
  }

  game_.Advance(0.4f);
  EXPECT_FALSE(game_.Panel("StageClearUI").activeSelf());

  game_.Advance(0.2f);
  EXPECT_FALSE(answer.IsRunning());
  EXPECT_TRUE(game_.Panel("StageClearUI").activeSelf());
  EXPECT_EQ(game_.Panel("StageClearUI").Find("ButtonNextStage/Text")->GetComponent<Text>()->text,
            "Try Again");
  EXPECT_FALSE(game_.Panel("StageClearUI").Find("TextStageClear")->activeSelf());
  EXPECT_TRUE(game_.InputEnabled());
  EXPECT_FALSE(game_.PickingEnabled());
  for (int j = 0; j < 3; ++j) {
    EXPECT_TRUE(game_.ElevatorCollider(j).enabled()) << "elevator " << j;
  }
  EXPECT_EQ(game_.ClipsPlayed(), std::vector<std::string>{"moveSE"});
  UserData& record = UserData::GetInstance();
  EXPECT_EQ(record.clears[4], 0);
  EXPECT_EQ(record.coins, 3);
}

TEST_F(StageHintsTest, AnswerWithoutAStageDoesNothing) {
  game_.Frame();  // the title is up
  game_.ClearSounds();

  SequenceHandle answer = StartAnswer();

  EXPECT_FALSE(answer.IsRunning());
  EXPECT_TRUE(game_.InputEnabled());
  EXPECT_TRUE(game_.ClipsPlayed().empty());
  game_.Advance(0.6f);
  EXPECT_FALSE(game_.Panel("StageClearUI").activeSelf());
}

}  // namespace
}  // namespace liftload
