/*
 * Plays the built game on a headless device mostly through injected key presses, then checks the
 * screen, the focused button, the riders, the sounds and the save record that result. The
 * fixture's helpers build on each other: one press is one injected key plus one frame, starting a
 * stage is a run of presses with waits, and solving a stage is Tab to a person followed by the
 * digit of an elevator. Everything acts on the one game held by the fixture, which has to be built
 * before any other helper is used. Some tests add pointer taps, because keys and pointer share the
 * selection and the focus frame appears and goes with the device in use.
 */
#include "screens/keyboard_controller.h"
#include "services/ad_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/stage_button.h"
#include "screens/stage_select_controller.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

constexpr float WALK_IN_SECONDS = 3.0f;  // the first stage's people walk in behind the demo

// The whole game on the headless device, played with injected key presses only.
class KeyboardControllerTest : public ::testing::Test {
 protected:
  void Build() {
    game_.Build();
    game_.Advance(1.5f);  // the title is up
  }

  // The frame after the injection lets the game handle the press, so a test can check the result
  // on its next line. The parameter type is written liftload::Key because inside this class plain
  // Key names this method; Key::Enter still works, since a name before :: is looked up among types
  // and namespaces only.
  void Key(liftload::Key key, bool shift = false) {
    game_.device().InjectKey({key, shift});
    game_.Frame();
  }
  void Keys(std::initializer_list<liftload::Key> keys) {
    for (liftload::Key key : keys) {
      Key(key);
    }
  }

  StageController& Stage() { return *game_.built().stageController; }
  KeyboardController& Keyboard() { return *game_.built().keyboardController; }
  bool Shown(const std::string& path) { return game_.Element(path).activeInHierarchy(); }

  // From the title: Enter opens the stage select screen, Enter starts the focused stage.
  void StartFromTitle(int pagesRight = 0) {
    // The title needs the half second before the select screen can take the next key. Page turns
    // need no wait beyond the frame each press already runs, while the started stage needs the
    // walk-in time before its people can be picked.
    Key(Key::Enter);
    game_.Advance(0.5f);
    for (int i = 0; i < pagesRight; ++i) {
      Key(Key::Right);
    }
    Key(Key::Enter);
    game_.Advance(WALK_IN_SECONDS);
  }

  // The number an elevator's label shows, 0 while it shows none.
  int ShownNumber(int index) {
    // The badge exists even while hidden, so being active in the hierarchy is what decides whether
    // a number counts as shown. The text must start with a number, or std::stoi throws and the
    // test fails.
    GameObject* badge =
        Stage().elevators[static_cast<size_t>(index)]->hud->gameObject().Find("Number");
    if (badge == nullptr || !badge->activeInHierarchy()) {
      return 0;
    }
    return std::stoi(badge->Find("Text")->GetComponent<Text>()->text);
  }
  // Relies on the digit keys being consecutive values from Digit1 on: Digit(3) is Digit1 + 2,
  // which is Digit3. Only 1 to 9 make sense here.
  static liftload::Key Digit(int number) {
    return static_cast<liftload::Key>(static_cast<int>(Key::Digit1) + number - 1);
  }

  // Tab to each person not yet in its answer elevator, then the number that elevator shows.
  void SolveByKeys() {
    // Works on a copy of the list, since each press runs a frame of the game while the loop is
    // still going.
    const std::vector<Ref<Character>> people = *Stage().characters;
    for (const Ref<Character>& person : people) {
      if (!game_.built().eventSystem->enabled()) {
        return;  // solved: the last ones board by themselves
      }
      ASSERT_TRUE(person && person->enabled());
      // The answer is an index into the elevators and not the digit to press; the digit is read
      // from that elevator's label further down. Someone who already rides in the right elevator
      // is left alone.
      if (person->elevator == Stage().elevators[static_cast<size_t>(person->answer)]) {
        continue;
      }
      // The limit turns an endless search into a failure: with 4 people, the check stops the loop
      // after 5 presses. An ASSERT leaves only this helper, so the calling test goes on to its own
      // checks.
      for (size_t presses = 0; Stage().selectedCharacter != person; ++presses) {
        ASSERT_LE(presses, people.size()) << "Tab never reached the person";
        Key(Key::Tab);
      }
      const int number = ShownNumber(person->answer);
      ASSERT_GT(number, 0) << "elevator " << person->answer << " shows no number";
      Key(Digit(number));
    }
  }

  // Returns the first person in list order who rides in no elevator. Once that person has boarded,
  // the next call gives somebody else, which the digit test below relies on.
  Character& FloorPerson() {
    for (const Ref<Character>& person : *Stage().characters) {
      if (!person->elevator) {
        return *person;
      }
    }
    throw std::runtime_error("nobody on the floor");
  }

  GameTestScene game_;
};

TEST_F(KeyboardControllerTest, StageOneIsSolvedWithKeysAloneAndEnterGoesOnToStageTwo) {
  Build();
  StartFromTitle();
  ASSERT_EQ(Stage().stage, 1);
  ASSERT_TRUE(Keyboard().IsStageInPlay());
  SolveByKeys();
  game_.Advance(1.5f);
  ASSERT_TRUE(Shown("Canvas/StageClearUI"));
  // The record is indexed from 0, so stage 1 is clears[0] and stage 100 is clears[99].
  EXPECT_EQ(game_.record().clears[0], 1);
  EXPECT_EQ(Keyboard().focusedButton(), &game_.Element("Canvas/StageClearUI/ButtonNextStage"));
  Key(Key::Enter);
  game_.Advance(WALK_IN_SECONDS);
  EXPECT_FALSE(Shown("Canvas/StageClearUI"));
  EXPECT_EQ(Stage().stage, 2);
  // The interstitial loaded during stage 1 covers stage 2 until Esc closes it.
  ASSERT_NE(AdController::instance, nullptr);
  EXPECT_EQ(AdController::instance->InterstitialState(), "shown");
  EXPECT_FALSE(Keyboard().IsStageInPlay());
  // While the ad is up, Escape goes to the ad: the stage is in play afterwards, with no pause
  // screen in the way.
  Key(Key::Escape);
  game_.Advance(0.1f);
  EXPECT_EQ(AdController::instance->InterstitialState(), "none");
  EXPECT_TRUE(Keyboard().IsStageInPlay());
}

TEST_F(KeyboardControllerTest, StageHundredIsReachedAndSolvedWithKeysAlone) {
  game_.Build();
  // Marks stages 1 to 99 as cleared, which is indices 0 to 98, and leaves index 99 for the test to
  // see change. This calls the scene's own Build, because the fixture's would already run the
  // title before the record is filled.
  for (int stage = 1; stage < 100; ++stage) {
    game_.record().clears[static_cast<size_t>(stage - 1)] = 1;
  }
  game_.Advance(1.5f);
  StartFromTitle(3);  // the fourth page holds stages 76 to 100
  ASSERT_EQ(Stage().stage, 100);
  SolveByKeys();
  game_.Advance(2.5f);
  EXPECT_EQ(game_.record().clears[99], 1);
  ASSERT_TRUE(Shown("Canvas/BreakUI"));
  // The focus starts on Close: Enter goes on playing instead of opening the store.
  EXPECT_EQ(Keyboard().focusedButton(), &game_.Element("Canvas/BreakUI/ButtonClose"));
  Key(Key::Enter);
  EXPECT_FALSE(Shown("Canvas/BreakUI"));
  EXPECT_TRUE(Shown("Canvas/StageClearUI"));
}

TEST_F(KeyboardControllerTest, OnStageHundredTheDigitsFollowTheNumbersTheElevatorsShow) {
  game_.Build();
  for (int stage = 1; stage < 100; ++stage) {
    game_.record().clears[static_cast<size_t>(stage - 1)] = 1;
  }
  game_.Advance(1.5f);
  StartFromTitle(3);
  ASSERT_EQ(Stage().stage, 100);
  ASSERT_EQ(Stage().nElevators, 6);
  // Reading order: the back row (elevators 4, 2, 5) left to right, then the front row (0, 3, 1).
  std::vector<int> shown;
  // Collects the labels by elevator index, so shown[i] is the digit for elevator i. The back row
  // gets 1, 2, 3 for elevators 4, 2, 5 and the front row 4, 5, 6 for elevators 0, 3, 1, which
  // gives 4, 6, 2, 5, 1, 3 in index order.
  for (int i = 0; i < 6; ++i) {
    shown.push_back(ShownNumber(i));
  }
  EXPECT_EQ(shown, (std::vector<int>{4, 6, 2, 5, 1, 3}));
  for (int number = 1; number <= 6; ++number) {
    Character& person = FloorPerson();
    while (Stage().selectedCharacter != &person) {
      Key(Key::Tab);
    }
    Key(Digit(number));
    // Turns the digit back into an elevator index by its place in the list: digit 1 stands at
    // place 4, so the person must now ride in elevator 4.
    const auto at = std::find(shown.begin(), shown.end(), number);
    ASSERT_NE(at, shown.end());
    EXPECT_EQ(person.elevator, Stage().elevators[static_cast<size_t>(at - shown.begin())])
        << "digit " << number;
  }
  // The pointer again: the numbers go until the next key.
  game_.Tap(glm::vec2(540.0f, 1700.0f));
  game_.Frame();
  EXPECT_EQ(ShownNumber(0), 0);
  Key(Key::Tab);
  EXPECT_EQ(ShownNumber(0), 4);
}

TEST_F(KeyboardControllerTest, StageSelectFocusStartsOnTheNextStageToPlay) {
  game_.Build();
  // 29 cleared stages fill the first page of 25 and reach into the second, so the next stage to
  // play is not on the page that opens first.
  for (int stage = 1; stage <= 29; ++stage) {
    game_.record().clears[static_cast<size_t>(stage - 1)] = 1;
  }
  game_.Advance(1.5f);
  Key(Key::Enter);
  game_.Advance(0.5f);
  // Page 1 holds cleared stages only: the way to stage 30 is the page button.
  EXPECT_EQ(Keyboard().focusedButton(), &game_.Element("Canvas/StageSelectUI/ButtonRight"));
  Key(Key::Enter);
  // One more frame after the page turn, before the focus on the new page is read.
  game_.Frame();
  GameObject* focused = Keyboard().focusedButton();
  ASSERT_NE(focused, nullptr);
  ASSERT_NE(focused->GetComponent<StageButton>(), nullptr) << focused->Path();
  EXPECT_EQ(focused->GetComponent<StageButton>()->stage, 30);
}

TEST_F(KeyboardControllerTest, EscapeOpensPauseOnAStageAndClosesItAgain) {
  Build();
  StartFromTitle();
  Key(Key::Escape);
  EXPECT_TRUE(Shown("Canvas/PauseUI"));
  EXPECT_FALSE(Keyboard().IsStageInPlay());
  EXPECT_EQ(Keyboard().focusedButton(), &game_.Element("Canvas/PauseUI/ButtonResume"));
  Key(Key::Escape);
  EXPECT_FALSE(Shown("Canvas/PauseUI"));
  EXPECT_TRUE(Keyboard().IsStageInPlay());
}

TEST_F(KeyboardControllerTest, HOpensTheHintScreen) {
  Build();
  StartFromTitle();
  Key(Key::H);
  EXPECT_TRUE(Shown("Canvas/HintUI"));
  Key(Key::Escape);
  EXPECT_FALSE(Shown("Canvas/HintUI"));
}

TEST_F(KeyboardControllerTest, DigitsMoveARiderAndZeroBringsItBackWithTheDragsSounds) {
  Build();
  StartFromTitle();
  Character& person = FloorPerson();
  while (Stage().selectedCharacter != &person) {
    Key(Key::Tab);
  }
  // Forgets the sounds of the Tab presses, so the first effect in the list below comes from the
  // digit key.
  game_.ClearSounds();
  Key(Key::Digit1);
  EXPECT_EQ(person.elevator, Stage().elevators[0]);
  // Boarding also drops the selection, which is why the person has to be reached with Tab again
  // before each further move.
  EXPECT_FALSE(Stage().selectedCharacter == &person);
  std::vector<std::string> boarded = game_.Effects();
  ASSERT_FALSE(boarded.empty());
  EXPECT_EQ(boarded.front(), "characterClickSE");

  while (Stage().selectedCharacter != &person) {
    // Shift+Tab has to reach the person as well.
    Key(Key::Tab, true);
  }
  Key(Key::Digit2);
  EXPECT_EQ(person.elevator, Stage().elevators[1]);
  // A move straight from one elevator to another must take the rider off the first one's list and
  // its weight off the total, with exactly zero left.
  EXPECT_TRUE(Stage().elevators[0]->characters.empty());
  EXPECT_EQ(Stage().elevators[0]->totalWeight, 0.0f);

  while (Stage().selectedCharacter != &person) {
    Key(Key::Tab);
  }
  game_.ClearSounds();
  Key(Key::Backspace);
  EXPECT_FALSE(person.elevator);
  EXPECT_TRUE(testing::Contains(game_.Effects(), "characterBackSE"));
  EXPECT_TRUE(Stage().elevators[1]->characters.empty());
}

TEST_F(KeyboardControllerTest, ARiderFocusedByKeysAndThenTappedOnAnElevatorRidesOnlyThere) {
  Build();
  StartFromTitle();
  Character& person = FloorPerson();
  while (Stage().selectedCharacter != &person) {
    Key(Key::Tab);
  }
  Key(Key::Digit1);
  while (Stage().selectedCharacter != &person) {
    Key(Key::Tab);
  }
  // Calls the elevator's click handler directly, so no screen position or hit test is involved.
  // The person selected by keys already rides in elevator 0, and the click must move them rather
  // than add them a second time: one rider, with their weight counted once.
  Stage().elevators[1]->OnPointerClick(PointerEventData{});
  EXPECT_EQ(person.elevator, Stage().elevators[1]);
  EXPECT_TRUE(Stage().elevators[0]->characters.empty());
  EXPECT_EQ(Stage().elevators[1]->characters.size(), 1u);
  EXPECT_EQ(Stage().elevators[1]->totalWeight, person.weight);
}

TEST_F(KeyboardControllerTest, DigitsOfElevatorsTheStageDoesNotHaveDoNothing) {
  Build();
  StartFromTitle();
  // With fewer than six elevators, digit 6 is already past the last one. Neither digit may board
  // the person or drop the selection.
  ASSERT_LT(Stage().nElevators, 6);
  Key(Key::Tab);
  Ref<Character> person = Stage().selectedCharacter;
  ASSERT_TRUE(person);
  Key(Key::Digit6);
  Key(Key::Digit9);
  EXPECT_FALSE(person->elevator);
  EXPECT_TRUE(Stage().selectedCharacter == person);
}

TEST_F(KeyboardControllerTest, EscapeOnTheTitleAsksBeforeQuitting) {
  Build();
  Key(Key::Escape);
  ASSERT_TRUE(Shown("Canvas/QuitUI"));
  Key(Key::Escape);
  EXPECT_FALSE(Shown("Canvas/QuitUI"));
  // Step returns true while the run goes on, so closing the question with Escape has not quit the
  // game.
  EXPECT_TRUE(game_.engine().Step());

  Key(Key::Escape);
  Key(Key::Tab);  // from Cancel to Quit
  ASSERT_EQ(Keyboard().focusedButton(), &game_.Element("Canvas/QuitUI/ButtonQuit"));
  Key(Key::Enter);
  EXPECT_FALSE(game_.engine().Step());  // the run ends
}

TEST_F(KeyboardControllerTest, EscapeGoesBackFromStageSelectAndClosesTheTitlePanels) {
  Build();
  Key(Key::Enter);
  game_.Advance(0.5f);
  ASSERT_TRUE(Shown("Canvas/StageSelectUI"));
  Key(Key::Escape);
  game_.Advance(0.5f);
  EXPECT_FALSE(Shown("Canvas/StageSelectUI"));
  EXPECT_TRUE(Shown("Canvas/TitleUI"));

  game_.Tap(game_.Element("Canvas/TitleUI/Buttons/ButtonConfig"));
  ASSERT_TRUE(Shown("Canvas/ConfigUI"));
  Key(Key::Escape);
  EXPECT_FALSE(Shown("Canvas/ConfigUI"));
  // The Escape that closed the settings must not also reach the title below, where it would bring
  // up the quit question.
  EXPECT_FALSE(Shown("Canvas/QuitUI"));
}

TEST_F(KeyboardControllerTest, TabMovesOnlyOverButtonsATapCouldReach) {
  Build();
  StartFromTitle();
  Key(Key::Escape);
  ASSERT_TRUE(Shown("Canvas/PauseUI"));
  for (int i = 0; i < 6; ++i) {
    Key(Key::Tab);
    ASSERT_NE(Keyboard().focusedButton(), nullptr);
    // Every focused button must be a direct child of the pause screen; a button of the stage
    // underneath would have another parent.
    EXPECT_EQ(Keyboard().focusedButton()->parent()->name(), "PauseUI");
  }
}

TEST_F(KeyboardControllerTest, KeysAreIgnoredWhileTheGameIgnoresThePointer) {
  Build();
  // On the title these two keys would otherwise open the quit question and the stage select
  // screen, as other tests here show, so both staying hidden means the keys were dropped.
  game_.built().eventSystem->SetEnabled(false);
  Key(Key::Escape);
  Key(Key::Enter);
  EXPECT_FALSE(Shown("Canvas/QuitUI"));
  EXPECT_FALSE(Shown("Canvas/StageSelectUI"));
}

TEST_F(KeyboardControllerTest, TheFocusIsDrawnOnlyOnceAKeyWasUsed) {
  Build();
  GameObject& frame = game_.Element("Canvas/KeyboardFocus");
  game_.Frame();
  EXPECT_FALSE(frame.activeSelf());
  Key(Key::Tab);
  ASSERT_TRUE(frame.activeSelf());
  const Rect focus = RectTransform::Of(frame).ScreenRect();
  const Rect button = RectTransform::Of(*Keyboard().focusedButton()).ScreenRect();
  // The frame must stick out past the button on all four sides, so that it surrounds the button
  // instead of covering it exactly.
  EXPECT_LT(focus.x, button.x);
  EXPECT_LT(focus.y, button.y);
  EXPECT_GT(focus.max().x, button.max().x);
  EXPECT_GT(focus.max().y, button.max().y);

  game_.Tap(game_.Element("Canvas/TitleUI/Buttons/ButtonConfig"));
  EXPECT_FALSE(frame.activeSelf());  // back to the pointer
}

}  // namespace
}  // namespace liftload
