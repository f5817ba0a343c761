/*
 * Drives the elevator through a full test scene, checking load label, colour and sounds, the order
 * and spacing of riders, the search for an exchange partner, and the stretch with screen aspect.
 * Most tests start a stage, replace its weights and capacities, board or remove people, and then
 * read back what the elevator shows. Positions are read only after enough time has passed for the
 * moves to end. The second argument of the boarding and leaving calls decides whether a move is
 * heard and checked, so set-up moves pass false.
 */
#include "stage/elevator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "data/user_data.h"
#include "platform/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "stage/character.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// The label colours are compared exactly: amber while room is left, green at an exact fill, red
// when overloaded.
const glm::vec4 AMBER{1.0f, 0.7f, 0.0f, 1.0f};
const glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};

// A stage of 8 people over 2 elevators (stage 16 of the whole-unit block, stage 116), whose
// weights and capacities each test lays out itself.
class ElevatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.Build();
    scene_.StartStageNow(116);
  }

  // Must run before Person(), since people_ is empty until then. Sounds are cleared last, so a
  // test hears only what its own moves cause.
  void Lay(const std::vector<float>& weights, const std::vector<float>& capacities) {
    scene_.SetPuzzle(weights, capacities);
    people_ = scene_.Characters();
    scene_.ClearSounds();
  }
  Character& Person(int i) { return *people_[static_cast<size_t>(i)]; }
  Elevator& Lift(int j) { return *scene_.built().elevators[static_cast<size_t>(j)]; }
  // Runs slightly past the move time, so positions are read at rest and not midway.
  void Settle() { scene_.Advance(Character::MOVE_TIME + 0.1f); }

  GameTestScene scene_;
  std::vector<Character*> people_;
};

TEST_F(ElevatorTest, EmptyElevatorShowsItsCapacityInAmber) {
  Lay({40, 60, 50, 50, 30, 70, 20, 80}, {250, 150});
  EXPECT_EQ(scene_.LoadLabel(0), "250 / 250kg");
  EXPECT_EQ(scene_.LoadLabelColor(0), AMBER);
  EXPECT_EQ(scene_.LoadLabel(1), "150 / 150kg");
}

TEST_F(ElevatorTest, ExactFillTurnsGreenChimesAndChecksTheStage) {
  Lay({100, 150, 50, 0, 0, 0, 0, 0}, {250, 50});
  // Only the 50 kg person and the weightless ones are left out of the test.
  for (int i = 3; i < 8; ++i) {
    // The weightless riders leave elevator 1 with its full 50 kg free and person 2 as the only one
    // on the floor once 0 and 1 have boarded.
    Lift(1).AddCharacter(&Person(i), false);
  }
  scene_.ClearSounds();

  Lift(0).AddCharacter(&Person(0), true);
  EXPECT_EQ(scene_.LoadLabel(0), "150 / 250kg");
  EXPECT_EQ(scene_.LoadLabelColor(0), AMBER);
  // 250 - 100 leaves 150 and the ordinary chime; taking 150 more leaves 0, which brings the other
  // chime and the check.
  Lift(0).AddCharacter(&Person(1), true);
  EXPECT_EQ(scene_.LoadLabel(0), "0 / 250kg");
  EXPECT_EQ(scene_.LoadLabelColor(0), GREEN);
  // The check found the last floor person fits elevator 1 exactly and boarded it there.
  EXPECT_EQ(Person(2).elevator.get(), &Lift(1));
  EXPECT_EQ(scene_.Effects(),
            (std::vector<std::string>{"elevatorChimeSE", "elevatorJustChimeSE", "moveSE"}));
}

TEST_F(ElevatorTest, OneRiderTooManyTurnsRedAndSoundsTheAlert) {
  Lay({100, 150, 50, 40, 60, 50, 50, 30}, {250, 280});
  Lift(0).AddCharacter(&Person(0), true);
  Lift(0).AddCharacter(&Person(1), true);
  scene_.ClearSounds();
  Lift(0).AddCharacter(&Person(2), true);
  EXPECT_EQ(scene_.LoadLabel(0), "-50 / 250kg");
  EXPECT_EQ(scene_.LoadLabelColor(0), RED);
  EXPECT_EQ(scene_.Effects(), std::vector<std::string>{"elevatorOverAlertSE"});
}

TEST_F(ElevatorTest, LeavingAnOverloadedElevatorChimesForTheNewLoad) {
  Lay({100, 150, 50, 40, 60, 50, 50, 30}, {250, 280});
  for (int i : {0, 1, 2}) {
    // Boarded silently, 300 kg on 250, so the sounds compared at the end come from the three
    // leaving calls alone.
    Lift(0).AddCharacter(&Person(i), false);
  }
  Lift(0).SubCharacter(&Person(2), true);
  EXPECT_FALSE(Person(2).elevator);
  EXPECT_EQ(scene_.LoadLabel(0), "0 / 250kg");
  // The load falls from 250 to 100, leaving 150 free: the ordinary chime, where the exact fill
  // before it gave the other one.
  Lift(0).SubCharacter(&Person(1), true);
  // A person who is not riding changes nothing but still gets the sound of the load.
  Lift(0).SubCharacter(&Person(5), true);
  EXPECT_EQ(scene_.LoadLabel(0), "150 / 250kg");
  EXPECT_EQ(scene_.Effects(), (std::vector<std::string>{"elevatorJustChimeSE", "elevatorChimeSE",
                                                        "elevatorChimeSE"}));
}

TEST(ElevatorTenthsTest, OrderOfBoardingDoesNotOverloadAnElevatorByRounding) {
  GameTestScene scene;
  scene.Build();
  scene.StartStageNow(216);  // one decimal place
  const std::vector<float> weights = {47.5f, 136.5f, 32.9f, 72.2f, 10.0f, 10.0f, 10.0f, 10.0f};
  float capacity = 0.0f;
  for (int i = 0; i < 4; ++i) {
    // Summed in list order, while the riders board as 3, 0, 1, 2. Float addition depends on order,
    // so the two totals of 289.1 differ slightly.
    capacity += weights[static_cast<size_t>(i)];
  }
  scene.SetPuzzle(weights, {capacity, 40.0f});
  std::vector<Character*> people = scene.Characters();
  scene.ClearSounds();
  Elevator& lift = *scene.built().elevators[0];
  for (int i : {3, 0, 1, 2}) {
    lift.AddCharacter(people[static_cast<size_t>(i)], true);
  }
  // Guards the premise: the plain difference must be negative, or the checks below would pass even
  // without any tolerance for rounding.
  ASSERT_LT(capacity - lift.totalWeight, 0.0f) << "the sums should differ in the last bit";
  EXPECT_EQ(lift.CheckRemaining(), 0.0f);
  EXPECT_EQ(scene.LoadLabel(0), "0.0 / 289.1kg");
  EXPECT_EQ(scene.LoadLabelColor(0), GREEN);
  std::vector<std::string> effects = scene.Effects();
  // Sounds are counted by name, not compared as a list, because the check after an exact fill may
  // add others: the four people left weigh 40 kg, just what the second elevator carries.
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "elevatorOverAlertSE"), 0);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "elevatorJustChimeSE"), 1);
}

class ElevatorPoundsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ElevatorPoundsTest, PoundsAndThousandsShowInTheLabel) {
  GameTestScene scene(GetParam());
  scene.Build();
  // Set before the stage starts, so that the stage is built with pounds already chosen.
  UserData::GetInstance().isPound = true;
  scene.StartStageNow(250);
  scene.SetPuzzle({}, {1034.6f, 20.0f});
  EXPECT_EQ(scene.LoadLabel(0), "1,034.6 / 1,034.6lbs");
  for (Character* person : scene.Characters()) {
    EXPECT_EQ(person->hud->gameObject().GetComponentInChildren<Text>()->text,
              Elevator::FormatWeight(person->weight, "#,0.0"));
  }
}

// Both languages expect the same text: the separators and the unit must not follow the language.
INSTANTIATE_TEST_SUITE_P(Languages, ElevatorPoundsTest, ::testing::Values("en", "ja"));

// Rider positions grouped by row (z), each row's x positions in boarding order.
std::map<float, std::vector<float>, std::greater<>> Rows(const Elevator& lift) {
  // Descending order makes begin() the row with the largest z. Keys match exactly, so riders share
  // a row only if their z values are identical.
  std::map<float, std::vector<float>, std::greater<>> rows;
  for (const Ref<Character>& rider : lift.characters) {
    glm::vec3 at = rider->transform().position();
    rows[at.z].push_back(at.x);
  }
  return rows;
}

// In the cabs of two elevators the riders' labels leave room for three riders a row, not four.
TEST_F(ElevatorTest, ThreeRidersStandInOneRowAndAFourthOpensASecond) {
  Lay({40, 60, 50, 50, 30, 70, 20, 80}, {250, 150});
  Elevator& lift = Lift(0);
  for (int i = 0; i < 3; ++i) {
    lift.AddCharacter(&Person(i), false);
  }
  Settle();
  glm::vec3 origin = lift.transform().position();
  auto rows = Rows(lift);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FLOAT_EQ(rows.begin()->first, origin.z);
  // Three riders divide the width into four equal gaps, so the first stands one gap in from the
  // left edge.
  float gap = lift.width / 4.0f;
  EXPECT_NEAR(rows.begin()->second[0], origin.x - lift.width * 0.5f + gap, 1e-4f);
  EXPECT_FLOAT_EQ(lift.characters[0]->transform().position().y, 0.3f);

  lift.AddCharacter(&Person(3), false);
  Settle();
  rows = Rows(lift);
  // Four riders split two and two, not three and one. Each pair then divides the width into three
  // gaps, and the two rows stand half the height apart.
  ASSERT_EQ(rows.size(), 2u);
  auto front = rows.begin();
  auto back = std::next(front);
  EXPECT_EQ(front->second.size(), 2u);
  EXPECT_EQ(back->second.size(), 2u);
  EXPECT_NEAR(front->first - back->first, lift.height / 2.0f, 1e-4f);
  EXPECT_NEAR(back->second[1] - back->second[0], lift.width / 3.0f, 1e-4f);
}

TEST_F(ElevatorTest, RidersCloseUpWhenOneLeaves) {
  Lay({40, 60, 50, 50, 30, 70, 20, 80}, {250, 150});
  Elevator& lift = Lift(0);
  for (int i = 0; i < 4; ++i) {
    lift.AddCharacter(&Person(i), false);
  }
  Settle();
  // Three remain, which fit one row again, so the second row must disappear.
  lift.SubCharacter(&Person(0), false);
  Settle();
  auto rows = Rows(lift);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.begin()->second.size(), 3u);
}

TEST(ElevatorRowsTest, NineRidersMakeThreeRowsOfThree) {
  GameTestScene scene;
  scene.Build();
  scene.StartStageNow(121);  // 9 people, 2 elevators
  scene.SetPuzzle({}, {900, 100});
  Elevator& lift = *scene.built().elevators[0];
  for (Character* person : scene.Characters()) {
    lift.AddCharacter(person, false);
  }
  scene.Advance(Character::MOVE_TIME + 0.1f);
  auto rows = Rows(lift);
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& [z, xs] : rows) {
    EXPECT_EQ(xs.size(), 3u) << "row at z " << z;
  }
}

TEST_F(ElevatorTest, SameWeightRiderIsOneThatBelongsElsewhere) {
  Lay({50, 50, 60, 50, 30, 70, 20, 80}, {250, 150});
  Person(0).answer = 0;
  Person(1).answer = 1;
  Person(2).answer = 1;
  Person(3).answer = 1;
  for (int i : {0, 1, 2}) {
    Lift(0).AddCharacter(&Person(i), false);
  }
  // Person 3 (50 kg, answer 1) finds person 0 (50 kg, answer 0), never person 1 (answer 1).
  EXPECT_EQ(Lift(0).GetCharacterSameWeight(&Person(3)).get(), &Person(0));
  // With the seeker's answer now 0, person 0 no longer qualifies and person 1, answer 1, does.
  // Person 2 also has answer 1 but weighs 60.
  Person(3).answer = 0;
  EXPECT_EQ(Lift(0).GetCharacterSameWeight(&Person(3)).get(), &Person(1));
  Person(1).answer = 0;
  EXPECT_FALSE(Lift(0).GetCharacterSameWeight(&Person(3)));
  // Nobody aboard weighs 30, so the result is empty whatever the answers are.
  Person(3).weight = 30;
  EXPECT_FALSE(Lift(0).GetCharacterSameWeight(&Person(3)));
}

TEST_F(ElevatorTest, HiddenElevatorHidesItsLabel) {
  // Two capacities put two elevators in use; the third must be switched off and let go of its
  // controller.
  Lay({}, {250, 150});
  EXPECT_TRUE(Lift(1).gameObject().activeSelf());
  EXPECT_FALSE(Lift(2).gameObject().activeSelf());
  // activeSelf() reports an object's own flag, so the label must be switched off itself and not
  // merely sit under a hidden parent.
  EXPECT_FALSE(Lift(2).hud->gameObject().activeSelf());
  EXPECT_FALSE(Lift(2).stageController);
  EXPECT_TRUE(Lift(0).hud->gameObject().activeSelf());
}

struct ApproximateCase {
  float a;
  float b;
  bool equal;
};

class ApproximatelyTest : public ::testing::TestWithParam<ApproximateCase> {};

TEST_P(ApproximatelyTest, ToleratesOnlyRoundingError) {
  EXPECT_EQ(Elevator::Approximately(GetParam().a, GetParam().b), GetParam().equal);
  // Swapped arguments must give the same result.
  EXPECT_EQ(Elevator::Approximately(GetParam().b, GetParam().a), GetParam().equal);
}

// The tolerance grows with the values: 0.5 passes at a million, while 0.1 fails at 289. Near zero
// it is tiny but not nil: a few denormal steps pass and 1e-30 fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApproximatelyTest,
    ::testing::Values(ApproximateCase{0.0f, 0.0f, true}, ApproximateCase{-0.0f, 0.0f, true},
                      ApproximateCase{289.1f, std::nextafter(289.1f, 300.0f), true},
                      ApproximateCase{289.1f, 289.2f, false},
                      ApproximateCase{1e6f, 1e6f + 0.5f, true},
                      ApproximateCase{1e6f, 1e6f + 2.0f, false},
                      ApproximateCase{0.0f, std::numeric_limits<float>::denorm_min() * 7, true},
                      ApproximateCase{0.0f, 1e-30f, false}));

// The set-up that stretches the elevators with the screen's aspect runs once in their life.
class ElevatorStretchTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(ElevatorStretchTest, StretchesOnceWithTheScreenAspect) {
  glm::ivec2 screen = GetParam();
  GameTestScene scene("en", screen);
  scene.Build();
  Elevator& lift = *scene.built().elevators[5];
  // Read before any stage starts, while the elevator is still unstretched.
  float x = lift.transform().position().x;
  float product = static_cast<float>(screen.x) * 1.775f;
  // A screen taller than 9:16 stretches as its 9:16 middle: the rest is room above and below.
  float s = product / std::min(static_cast<float>(screen.y), screen.x * 16.0f / 9.0f);
  scene.StartStageNow(15);  // six elevators
  scene.built().stageController->ReturnToStageSelect();
  // A second start is what proves the single stretch: applied twice, position and scale would
  // carry s squared.
  scene.StartStageNow(16);
  EXPECT_FLOAT_EQ(lift.transform().position().x, x * s);
  EXPECT_FLOAT_EQ(lift.transform().localScale.x, s);
  // The true argument includes inactive objects, so the mesh is found even if this stage leaves
  // the sixth elevator hidden.
  MeshRenderer* mesh = lift.gameObject().GetComponentInChildren<MeshRenderer>(true);
  // The margin round the mat narrows with the cab, so that neighbouring riders keep apart.
  EXPECT_FLOAT_EQ(lift.width, mesh->bounds().size().x + 1.8f * s);
  // Unlike the width's margin, the 1.0 taken off the depth does not scale with s.
  EXPECT_FLOAT_EQ(lift.height, mesh->bounds().size().z - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ElevatorStretchTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1440, 1920),
                                           glm::ivec2(720, 1600)));

}  // namespace
}  // namespace liftload
