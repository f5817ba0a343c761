/*
 * Plays taps, drags and drops on a stage of eight people and two elevators and checks where people
 * end up. Input goes through the scene's pointer helpers or straight to the device, while Board
 * puts riders in place without input. The results are read mainly from the person's elevator, the
 * stage's selected character, the load labels and the list of effects. That list grows until
 * ClearSounds, so it is cleared after the preparation. Walks take time, so a place walked to is
 * compared after Settle.
 */
#include "stage/character.h"
#include "platform/mesh_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/tween_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// Stage 16 (8 people, 2 elevators) started as next-stage starts it, with a puzzle laid out by
// hand: people of 40, 60, 50, 50, 30, 70, 20, 80 kg over elevators of 200 and 200 kg.
class CharacterTest : public ::testing::Test {
 protected:
  // people_ is read after the puzzle is laid out, so that it points to the people in play. Weights
  // and capacities both add up to 400 kg and a full solution exists: people 0 to 3 make 200 kg,
  // and 4 to 7 make the other 200.
  void SetUp() override {
    scene_.Build();
    scene_.StartStageNow(16);
    scene_.SetPuzzle({40, 60, 50, 50, 30, 70, 20, 80}, {200, 200});
    people_ = scene_.Characters();
    ASSERT_EQ(people_.size(), 8u);
    scene_.ClearSounds();
  }

  Character& Person(int i) { return *people_[static_cast<size_t>(i)]; }
  Elevator& Lift(int j) { return scene_.elevator(j); }
  Character* Selected() { return scene_.stage().selectedCharacter.get(); }
  // The extra 0.1 s carries the walk past its end, so exact comparisons with orgPos hold.
  void Settle() { scene_.Advance(Character::MOVE_TIME + 0.1f); }

  // Boards people by the elevator's own operation, then lets them walk to their slots.
  void Board(int elevator, std::initializer_list<int> people) {
    for (int i : people) {
      Lift(elevator).AddCharacter(&Person(i), false);
    }
    Settle();
    scene_.ClearSounds();
  }

  GameTestScene scene_;
  std::vector<Character*> people_;
};

TEST_F(CharacterTest, ArrivedPersonShowsItsWeightOnTopOfItsHead) {
  Character& person = Person(1);  // inside the row: the outermost labels keep to the screen
  EXPECT_TRUE(person.enabled());
  ASSERT_TRUE(person.hud);
  EXPECT_TRUE(person.hud->gameObject().activeSelf());
  EXPECT_EQ(person.transform().position(), person.orgPos);
  float top = 0.0f;
  for (const MeshRenderer* renderer : person.gameObject().GetComponentsInChildren<MeshRenderer>()) {
    top = std::max(top, renderer->bounds().max().y);
  }
  const glm::vec2 head = scene_.ScreenPoint({person.orgPos.x, top, person.orgPos.z});
  // A chip touching the head: centred over it, reaching down over its top.
  const Rect label = person.hud->ScreenRect();
  EXPECT_NEAR(label.center().x, head.x, 1.0f);
  // Screen y grows downwards: the label's top edge lies above the head's point and its bottom edge
  // below it.
  EXPECT_LT(label.y, head.y);
  EXPECT_GT(label.y + label.height, head.y);
}

TEST_F(CharacterTest, TapOnTheSelectedPersonSetsItDownAndASecondTapPicksItUpAgain) {
  scene_.TapCharacter(Person(0));
  ASSERT_EQ(Selected(), &Person(0));
  EXPECT_FLOAT_EQ(Person(0).transform().position().y, Character::SELECTED_HEIGHT);
  EXPECT_FLOAT_EQ(Person(0).transform().localScale.x,
                  Person(0).floorScale() * Character::SELECTED_SCALE);

  scene_.TapCharacter(Person(0));
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_FLOAT_EQ(Person(0).transform().position().y, 0.0f);
  EXPECT_EQ(Person(0).transform().localScale, glm::vec3(Person(0).floorScale()));

  scene_.TapCharacter(Person(0));
  EXPECT_EQ(Selected(), &Person(0));
  EXPECT_EQ(scene_.Effects(),
            (std::vector<std::string>{"characterClickSE", "characterClickSE", "characterClickSE"}));
}

TEST_F(CharacterTest, TapOnAnotherFloorPersonMovesTheSelection) {
  scene_.TapCharacter(Person(0));
  scene_.TapCharacter(Person(1));
  EXPECT_EQ(Selected(), &Person(1));
  EXPECT_FLOAT_EQ(Person(0).transform().position().y, 0.0f);
  EXPECT_EQ(Person(0).transform().localScale, glm::vec3(Person(0).floorScale()));
  EXPECT_FLOAT_EQ(Person(1).transform().position().y, Character::SELECTED_HEIGHT);
}

// While someone is selected, a tap on an unlocked rider counts as a tap on its elevator; the rider
// itself stays aboard.
TEST_F(CharacterTest, TapOnARiderWhileSomeoneIsSelectedBoardsTheSelectedOneThere) {
  Board(1, {1});
  scene_.TapCharacter(Person(0));
  scene_.ClearSounds();
  scene_.TapCharacter(Person(1));
  EXPECT_EQ(Person(0).elevator.get(), &Lift(1));
  EXPECT_EQ(Person(1).elevator.get(), &Lift(1));
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_EQ(scene_.Effects(), std::vector<std::string>{"elevatorChimeSE"});
}

TEST_F(CharacterTest, TapOnARiderWithNothingSelectedSendsItHomeAndChecksTheStage) {
  // Elevator 0 overloaded by the 30 kg person; elevator 1 lacks exactly 30 kg.
  Board(0, {0, 1, 2, 3, 4});
  Board(1, {5, 6, 7});
  // 40 + 60 + 50 + 50 + 30 is 230 kg on elevator 0, hence -30; 70 + 20 + 80 is 170 kg on elevator
  // 1.
  ASSERT_EQ(scene_.LoadLabel(0), "-30 / 200kg");
  scene_.TapCharacter(Person(4));
  // Only the first sound is compared, because the boarding that follows in the same tap can add
  // its own.
  EXPECT_EQ(scene_.Effects().front(), "characterBackSE");
  // Back on the floor, the 30 kg person is what elevator 1 lacks: it boards by itself.
  EXPECT_EQ(Person(4).elevator.get(), &Lift(1));
  EXPECT_EQ(scene_.LoadLabel(0), "0 / 200kg");
  EXPECT_TRUE(scene_.stage().stageClearHandle().IsRunning());
}

TEST_F(CharacterTest, TapOnARiderWalksItBackToItsOwnPlace) {
  Board(0, {2});
  scene_.TapCharacter(Person(2));
  // The person leaves the elevator with the tap itself; the walk home takes until Settle.
  EXPECT_FALSE(Person(2).elevator);
  Settle();
  EXPECT_EQ(Person(2).transform().position(), Person(2).orgPos);
}

TEST_F(CharacterTest, TapOnAnElevatorBoardsTheSelectedPersonEvenPastCapacity) {
  scene_.SetPuzzle({40, 60, 50, 50, 30, 70, 20, 80}, {20, 380});
  scene_.TapCharacter(Person(0));
  scene_.ClearSounds();
  scene_.TapElevator(0);
  EXPECT_EQ(Person(0).elevator.get(), &Lift(0));
  EXPECT_EQ(Selected(), nullptr);
  // 20 kg of capacity less 40 kg gives -20. On overload the alert sounds in place of the chime,
  // and the person still boards.
  EXPECT_EQ(scene_.LoadLabel(0), "-20 / 20kg");
  EXPECT_EQ(scene_.Effects(), std::vector<std::string>{"elevatorOverAlertSE"});
}

TEST_F(CharacterTest, TapOnAnElevatorWithNothingSelectedDoesNothing) {
  scene_.TapElevator(0);
  EXPECT_TRUE(Lift(0).characters.empty());
  EXPECT_EQ(scene_.LoadLabel(0), "200 / 200kg");
  EXPECT_TRUE(scene_.Effects().empty());
}

TEST_F(CharacterTest, DropOnAnElevatorBoardsIt) {
  scene_.DragCharacterToElevator(Person(2), 1);
  EXPECT_EQ(Person(2).elevator.get(), &Lift(1));
  EXPECT_EQ(scene_.LoadLabel(1), "150 / 200kg");
  EXPECT_EQ(scene_.Effects(),
            (std::vector<std::string>{"characterClickSE", "characterClickSE", "elevatorChimeSE"}));
}

TEST_F(CharacterTest, DropOnAFullElevatorBoardsItAndRaisesTheAlert) {
  Board(0, {0, 1, 2, 3});
  ASSERT_EQ(scene_.LoadLabel(0), "0 / 200kg");
  scene_.DragCharacterToElevator(Person(4), 0);
  EXPECT_EQ(Person(4).elevator.get(), &Lift(0));
  EXPECT_EQ(scene_.LoadLabel(0), "-30 / 200kg");
  EXPECT_EQ(scene_.LoadLabelColor(0), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(scene_.Effects().back(), "elevatorOverAlertSE");
}

TEST_F(CharacterTest, DropBesideTheElevatorsSendsARiderBackToItsOwnPlace) {
  Board(0, {2, 3});
  scene_.DragCharacterToFloor(Person(2));
  EXPECT_FALSE(Person(2).elevator);
  // Person 3, also of 50 kg, stays aboard, so 150 of the 200 kg are free.
  EXPECT_EQ(Lift(0).characters.size(), 1u);
  EXPECT_EQ(scene_.LoadLabel(0), "150 / 200kg");
  // Taking it out chimes for the elevator's new load; the drop beside sends it back.
  EXPECT_EQ(scene_.Effects(),
            (std::vector<std::string>{"characterClickSE", "elevatorChimeSE", "characterBackSE"}));
  Settle();
  EXPECT_EQ(Person(2).transform().position(), Person(2).orgPos);
}

TEST_F(CharacterTest, DragOffTheFloorKeepsTheLastFloorPointAndDropsThere) {
  Character& person = Person(2);
  glm::vec2 start = scene_.CharacterPoint(person);
  glm::vec2 overElevator = scene_.ElevatorDropPoint(1);
  glm::vec2 sky{540.0f, 2.0f};  // far above the horizon of the floor
  scene_.device().InjectPointer({PointerEvent::Type::Down, start});
  scene_.Frame();
  // Each move gets a frame of its own, so that the person passes over elevator 1 before the
  // pointer leaves the floor.
  for (glm::vec2 point : {glm::mix(start, overElevator, 0.5f), overElevator, sky}) {
    scene_.device().InjectPointer({PointerEvent::Type::Move, point});
    scene_.Frame();
  }
  glm::vec3 held = person.transform().position();
  scene_.device().InjectPointer({PointerEvent::Type::Up, sky});
  scene_.Frame();
  EXPECT_FLOAT_EQ(held.y, Character::DRAG_HEIGHT);
  // Projects the point below the person, at height 0, because the lift to DRAG_HEIGHT would shift
  // it on the screen. It must match the last point on the floor, not the sky point.
  EXPECT_NEAR(scene_.ScreenPoint({held.x, 0.0f, held.z}).x, overElevator.x, 0.5f);
  EXPECT_EQ(person.elevator.get(), &Lift(1));
}

TEST_F(CharacterTest, LockedPersonIgnoresTapsAndDrags) {
  Board(1, {2});
  Person(2).Lock();
  EXPECT_EQ(Person(2).hud->gameObject().GetComponentInChildren<Text>(true)->color,
            glm::vec4(0, 1, 0, 1));
  scene_.DragCharacterToFloor(Person(2));
  EXPECT_EQ(Person(2).elevator.get(), &Lift(1));
  scene_.TapCharacter(Person(2));
  EXPECT_EQ(Person(2).elevator.get(), &Lift(1));

  scene_.TapCharacter(Person(0));
  scene_.TapCharacter(Person(2));
  // A locked rider does not pass the tap on to its elevator as an unlocked one does, so person 0
  // stays selected and on the floor.
  EXPECT_EQ(Selected(), &Person(0));
  EXPECT_FALSE(Person(0).elevator);
}

TEST_F(CharacterTest, PersonStillWalkingInIgnoresThePlayer) {
  scene_.stage().OnClickNextStage();  // stage 16 again, walking in for 0.5 s
  // The new stage has its own people, so they are fetched again and people_ is not used from here
  // on.
  std::vector<Character*> arriving = scene_.Characters();
  ASSERT_FALSE(arriving.empty());
  Character& person = *arriving.front();
  EXPECT_FALSE(person.enabled());
  scene_.Tap(scene_.CharacterPoint(person));
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_FALSE(person.hud->gameObject().activeSelf());
  // WALK_TIME covers the whole walk; the person is switched on at its end, and from then on a tap
  // selects it.
  scene_.Advance(StageController::WALK_TIME);
  EXPECT_TRUE(person.enabled());
  scene_.TapCharacter(person);
  EXPECT_EQ(Selected(), &person);
}

}  // namespace
}  // namespace liftload
