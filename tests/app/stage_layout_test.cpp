#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/stage_state_dump.h"
#include "app/state_dump.h"
#include "data/user_data.h"
#include "platform/game_object.h"
#include "platform/sequence_scheduler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/keyboard_controller.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"
#include "stage/stage_hints.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// The stages whose layouts differ most: one row of two elevators and few people, a full front
// row, five elevators, both rows full, the widest capacities in pounds, the last stage.
const std::vector<int> STAGES = {1, 42, 100, 213, 276, 300};

constexpr float MIN_PERSON_HEIGHT = 80.0f;  // pixels at 1080 wide
constexpr float MIN_PICK = 120.0f;
constexpr int MIN_LOAD_FONT = 28;
constexpr float MIN_RIDER_TAG = 24.0f;
// Canvas units of daylight kept between two tags, so that they never seem to touch.
constexpr float TAG_GAP = 2.0f;

struct LayoutCase {
  const char* language;
  glm::ivec2 screen;
  bool pounds;
};

std::string NameOf(const ::testing::TestParamInfo<LayoutCase>& info) {
  return std::string(info.param.language) + "_" + std::to_string(info.param.screen.x) + "x" +
         std::to_string(info.param.screen.y) + (info.param.pounds ? "_lbs" : "_kg");
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Grown(const Rect& rect, float by) {
  return {rect.x - by, rect.y - by, rect.width + by * 2.0f, rect.height + by * 2.0f};
}

bool OnScreen(const Rect& rect, glm::vec2 screen) {
  constexpr float EDGE = 0.5f;
  return rect.x >= -EDGE && rect.y >= -EDGE && rect.x + rect.width <= screen.x + EDGE &&
         rect.y + rect.height <= screen.y + EDGE;
}

std::string Describe(const Rect& rect) {
  return "(" + std::to_string(static_cast<int>(rect.x)) + ", " +
         std::to_string(static_cast<int>(rect.y)) + " " +
         std::to_string(static_cast<int>(rect.width)) + "x" +
         std::to_string(static_cast<int>(rect.height)) + ")";
}

// What the state dump reports of one person and one elevator: the rectangles layout rules are
// checked on.
struct PersonView {
  int index = 0;
  bool riding = false;
  int elevator = -1;  // the index of the elevator it rides in
  Rect rect;
  Rect pick;
  std::optional<Rect> tag;
  int tagTextSize = 0;
};

struct ElevatorView {
  int index = 0;
  Rect cab;
  Rect label;
  int fontSize = 0;
  std::string text;
};

// The stage screen of every case: each stage started as a player starts it, checked as the
// people stand on the floor and again with the answer shown.
class StageLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    game_ = std::make_unique<GameTestScene>(GetParam().language, GetParam().screen);
    game_->Build();
    game_->record().isPound = GetParam().pounds;
    game_->ToStageSelect();
  }

  void Open(int stage) {
    game_->OpenStageFromSelect(stage);
    game_->AwaitStageStart();
    game_->Advance(1.0f);  // the arrival turn and the labels settle
  }

  void ShowAnswer() {
    StartSequence(game_->stage(), StageHints::ShowAnswer(game_->stage()));
    game_->Advance(2.0f);  // the riders walk to their slots
  }

  std::vector<PersonView> People() const {
    std::vector<PersonView> people;
    int index = 0;
    for (Character* person : game_->Characters()) {
      PersonView view;
      view.index = index++;
      view.riding = static_cast<bool>(person->elevator);
      view.elevator = game_->RidesIn(view.index);
      view.rect = StageStateDump::DrawnRect(person->gameObject()).value_or(Rect{});
      view.pick = StageStateDump::PickRect(*person).value_or(Rect{});
      if (person->hud && person->hud->gameObject().activeInHierarchy()) {
        view.tag = person->hud->ScreenRect();
      }
      view.tagTextSize = StageStateDump::TagTextSize(*person).value_or(0);
      people.push_back(view);
    }
    return people;
  }

  std::vector<ElevatorView> Elevators() const {
    std::vector<ElevatorView> elevators;
    for (int i = 0; i < StageController::ELEVATOR_COUNT; ++i) {
      Elevator& elevator = game_->elevator(i);
      if (!elevator.gameObject().activeInHierarchy()) {
        continue;
      }
      ElevatorView view;
      view.index = i;
      view.cab = StageStateDump::DrawnRect(*elevator.gameObject().Find("Cab")).value_or(Rect{});
      view.label = StageStateDump::LabelRect(elevator).value_or(Rect{});
      view.fontSize = elevator.textHUD->Layout().fontSize;
      view.text = elevator.textHUD->text;
      elevators.push_back(view);
    }
    return elevators;
  }

  // The lowest edge of the top bar (banner, pause and hint buttons, stage title) and the top
  // edge of the bottom bar (the coins).
  float TopBarBottom() const {
    float bottom = 0.0f;
    for (const char* path :
         {"Canvas/StageUI/Buttons/ButtonPause", "Canvas/StageUI/Buttons/ButtonHint",
          "Canvas/StageUI/TitleRibbon", "HouseAds/Banner"}) {
      const Rect rect = RectTransform::Of(game_->Element(path)).ScreenRect();
      bottom = std::max(bottom, rect.y + rect.height);
    }
    return bottom;
  }
  float BottomBarTop() const {
    return RectTransform::Of(game_->Element("Canvas/StageUI/Coins")).ScreenRect().y;
  }

  // Pixels of a 1080-wide screen: the rules are given at the canvas's width.
  float Px(float pixels) const {
    return pixels * static_cast<float>(GetParam().screen.x) / 1080.0f;
  }

  void CheckPeople(int stage) {
    const glm::vec2 screen = game_->engine().screenSize();
    for (const PersonView& person : People()) {
      const std::string who =
          "stage " + std::to_string(stage) + " person " + std::to_string(person.index);
      EXPECT_TRUE(OnScreen(person.rect, screen)) << who << " " << Describe(person.rect);
      ASSERT_TRUE(person.tag.has_value()) << who << " shows no label";
      EXPECT_TRUE(OnScreen(*person.tag, screen)) << who << " label " << Describe(*person.tag);
      if (person.riding) {
        continue;
      }
      EXPECT_GE(person.rect.height, Px(MIN_PERSON_HEIGHT)) << who;
      const Rect pick = person.pick.Intersect({0.0f, 0.0f, screen.x, screen.y});
      EXPECT_GE(pick.width, Px(MIN_PICK)) << who << " pick " << Describe(person.pick);
      EXPECT_GE(pick.height, Px(MIN_PICK)) << who << " pick " << Describe(person.pick);
    }
  }

  // Each label nearer its own person than any other; labels of riders readable, of one size,
  // and apart.
  void CheckTags(int stage, bool answer) {
    const std::vector<PersonView> people = People();
    int riderText = 0;
    for (const PersonView& person : people) {
      const std::string who =
          "stage " + std::to_string(stage) + " person " + std::to_string(person.index);
      const glm::vec2 tag = person.tag->center();
      const float own = glm::distance(tag, person.rect.center());
      for (const PersonView& other : people) {
        if (other.index != person.index) {
          EXPECT_LT(own, glm::distance(tag, other.rect.center()))
              << who << "'s label is as near person " << other.index;
        }
      }
      if (answer) {
        EXPECT_GE(static_cast<float>(person.tagTextSize), Px(MIN_RIDER_TAG)) << who;
      }
      if (answer && person.riding) {
        riderText = riderText == 0 ? person.tagTextSize : riderText;
        EXPECT_EQ(person.tagTextSize, riderText) << who << ": one size for the riders' labels";
      }
      for (const PersonView& other : people) {
        if (other.index > person.index) {
          EXPECT_FALSE(Overlap(Grown(*person.tag, Px(TAG_GAP) * 0.5f),
                               Grown(*other.tag, Px(TAG_GAP) * 0.5f)))
              << who << "'s label " << Describe(*person.tag) << " and person " << other.index
              << "'s " << Describe(*other.tag) << " (in elevators " << person.elevator << " and "
              << other.elevator << ")";
        }
      }
    }
  }

  void CheckLabels(int stage) {
    const glm::vec2 screen = game_->engine().screenSize();
    const float top = TopBarBottom();
    const float bottom = BottomBarTop();
    const std::vector<ElevatorView> elevators = Elevators();
    ASSERT_FALSE(elevators.empty());
    for (const ElevatorView& elevator : elevators) {
      const std::string which =
          "stage " + std::to_string(stage) + " elevator " + std::to_string(elevator.index);
      EXPECT_TRUE(OnScreen(elevator.cab, screen)) << which << " cab " << Describe(elevator.cab);
      EXPECT_TRUE(OnScreen(elevator.label, screen)) << which << " label";
      EXPECT_GE(elevator.label.y, top) << which << " label under the top bar";
      EXPECT_LE(elevator.label.y + elevator.label.height, bottom) << which;
      EXPECT_EQ(elevator.fontSize, elevators.front().fontSize)
          << which << " \"" << elevator.text << "\": one size a stage";
      EXPECT_GE(static_cast<float>(elevator.fontSize), Px(static_cast<float>(MIN_LOAD_FONT)))
          << which;
      for (const ElevatorView& other : elevators) {
        if (other.index == elevator.index) {
          continue;
        }
        EXPECT_FALSE(Overlap(elevator.label, other.label))
            << which << " label and elevator " << other.index << "'s";
        EXPECT_FALSE(Overlap(elevator.label, other.cab))
            << which << " label " << Describe(elevator.label) << " on elevator " << other.index
            << "'s cab " << Describe(other.cab);
      }
    }
  }

  std::unique_ptr<GameTestScene> game_;
};

TEST_P(StageLayoutTest, PeopleTagsAndLoadLabelsKeepTheirRules) {
  for (int stage : STAGES) {
    Open(stage);
    ASSERT_EQ(game_->stage().stage, stage);
    CheckPeople(stage);
    CheckTags(stage, false);
    CheckLabels(stage);

    ShowAnswer();
    CheckPeople(stage);
    CheckTags(stage, true);
    CheckLabels(stage);
    game_->stage().ReturnToStageSelect();
    game_->Advance(0.5f);
    if (HasFailure()) {
      return;  // one stage's report is enough to read
    }
  }
}

// The fullest car a stage can have: every person but one for each other elevator, in the
// smallest cab on the screen (the back row's left one where there is a back row).
TEST_P(StageLayoutTest, TheFullestCarsOfTheLargestStagesKeepTheirLabelsReadableAndApart) {
  for (int stage : {276, 300}) {
    Open(stage);
    const int elevators = game_->stage().nElevators;
    const int fullest = elevators > 4 ? 4 : 0;
    int other = 0;
    const int people = static_cast<int>(game_->Characters().size());
    for (int i = 0; i < people; ++i) {
      if (i < elevators - 1) {
        other += other == fullest ? 1 : 0;
        game_->Board(i, other++);
      } else {
        game_->Board(i, fullest);
      }
    }
    game_->Advance(1.5f);
    ASSERT_EQ(static_cast<int>(game_->elevator(fullest).characters.size()),
              people - (elevators - 1));
    CheckTags(stage, true);
    CheckLabels(stage);
    game_->stage().ReturnToStageSelect();
    game_->Advance(0.5f);
  }
}

// A lifted person is enlarged and its label ringed (by the keyboard's focus outline too): the
// people at the screen's sides stay whole on it, outline and all.
TEST_P(StageLayoutTest, LiftedPeopleAndTheirFocusOutlineStayOnTheScreen) {
  const glm::vec2 screen = game_->engine().screenSize();
  for (int stage : {1, 100}) {
    Open(stage);
    game_->Advance(1.0f);
    for (Character* person : game_->FloorCharacters()) {
      person->Select();
      game_->Advance(0.1f);
      const std::string who = "stage " + std::to_string(stage) + " " +
                              std::to_string(static_cast<int>(person->weight)) + " kg";
      const Rect drawn = StageStateDump::DrawnRect(person->gameObject()).value_or(Rect{});
      EXPECT_TRUE(OnScreen(drawn, screen)) << who << " " << Describe(drawn);
      const Rect outline = Grown(person->hud->ScreenRect(), Px(KeyboardController::FRAME_MARGIN));
      EXPECT_TRUE(OnScreen(outline, screen)) << who << "'s outline " << Describe(outline);
      person->Deselect();
      game_->Advance(0.1f);
      EXPECT_FLOAT_EQ(person->transform().position().x, person->orgPos.x) << who;
    }
    game_->stage().ReturnToStageSelect();
    game_->Advance(0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StageLayoutTest,
    ::testing::Values(LayoutCase{"en", {1080, 1920}, false}, LayoutCase{"en", {1080, 1920}, true},
                      LayoutCase{"ja", {1080, 1920}, false}, LayoutCase{"ja", {1080, 1920}, true},
                      LayoutCase{"en", {1080, 2340}, false}, LayoutCase{"en", {1080, 2340}, true},
                      LayoutCase{"ja", {1080, 2340}, false}, LayoutCase{"ja", {1080, 2340}, true}),
    NameOf);

// A load label of two lines stands over the cab behind it: a tap on its top line boards the
// selected person into the label's own elevator, not into that cab.
TEST(LoadLabelTapTest, ATapOnTheTopLineOfALabelBoardsItsOwnElevator) {
  GameTestScene game;
  game.Build();
  game.record().isPound = true;
  game.StartStageNow(300);
  game.Advance(1.0f);
  for (int i = 0; i < game.stage().nElevators; ++i) {
    Character* person = game.FloorCharacters().front();
    game.TapCharacter(*person);
    ASSERT_TRUE(game.stage().selectedCharacter.get() == person);
    const std::optional<Rect> label = StageStateDump::LabelRect(game.elevator(i));
    ASSERT_TRUE(label.has_value());
    game.Tap(glm::vec2(label->center().x, label->y + 8.0f));
    EXPECT_EQ(person->elevator.get(), &game.elevator(i)) << "label of elevator " << i;
  }
}

// An overloaded elevator numbered for the keyboard shows both badges at the label's ends, apart,
// and its number keeps a gap before the load.
TEST(LoadLabelTapTest, TheOverloadBadgeAndTheNumberKeepApartAndOffTheText) {
  GameTestScene game;
  game.Build();
  game.StartStageNow(1);
  game.Advance(1.0f);
  Elevator& lift = game.elevator(0);
  for (int i = 0; i < static_cast<int>(game.Characters().size()); ++i) {
    game.Board(i, 0);
  }
  lift.ShowNumber(1);
  game.Advance(1.0f);
  ASSERT_LT(lift.CheckRemaining(), 0.0f);
  GameObject& label = lift.hud->gameObject();
  GameObject* number = label.Find("Number");
  GameObject* alert = label.Find("Alert");
  ASSERT_TRUE(number != nullptr && number->activeInHierarchy());
  ASSERT_TRUE(alert != nullptr && alert->activeInHierarchy());
  const Rect disc = RectTransform::Of(*number).ScreenRect();
  EXPECT_FALSE(Overlap(disc, RectTransform::Of(*alert).ScreenRect()));
  const Rect box = RectTransform::Of(lift.textHUD->gameObject()).ScreenRect();
  const float scale = box.width / lift.textHUD->rectTransform()->rect().width;
  const float textLeft = box.center().x - lift.textHUD->Layout().width * scale * 0.5f;
  EXPECT_GE(textLeft - (disc.x + disc.width), 8.0f * scale) << lift.textHUD->text;
}

// The dump carries the rectangles the rules above are checked on, for scripts to check them too.
TEST(StageStateDumpTest, GivesThePeoplesAndElevatorsRectangles) {
  GameTestScene game;
  game.Build();
  game.StartStageNow(1);
  StateDump dump(game.engine());
  StageStateDump::Register(dump, game.engine());
  const std::string json = dump.ToJson();
  for (const char* key : {"\"rect\"", "\"pickRect\"", "\"tagRect\"", "\"tagTextSize\"",
                          "\"labelRect\"", "\"number\""}) {
    EXPECT_NE(json.find(key), std::string::npos) << key;
  }
  const std::optional<Rect> label = StageStateDump::LabelRect(game.elevator(0));
  ASSERT_TRUE(label.has_value());
  const std::optional<Rect> cab =
      StageStateDump::DrawnRect(*game.elevator(0).gameObject().Find("Cab"));
  ASSERT_TRUE(cab.has_value());
  EXPECT_LE(label->y + label->height, cab->y + 1.0f) << "the label stands over its cab";
}

}  // namespace
}  // namespace liftload
