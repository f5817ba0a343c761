/*
 * Checks how the generator picks a model for a weight and how it places a crowd for a stage. The
 * model tests go through GetCharacterModel and SpawnCharacter, then trace the spawned object back
 * to the catalogue by its name; what may be picked depends on the unlock flags in the UserData
 * singleton. The crowd tests call GenerateCharacters, which replaces the previous people, starts
 * the new ones at an entrance and walks them to orgPos in the time given. Arrivals and removed
 * labels are therefore checked after the scene has advanced.
 */
#include "stage/character_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "content/character_model_catalogue.h"
#include "data/user_data.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// Where a created model stands in the catalogue: its weight class and its index there, found by
// the model's name, which a placed model takes.
std::pair<int, int> CatalogueEntry(const GameObject& model) {
  const auto& classes = CharacterModelCatalogue::Models();
  for (size_t k = 0; k < classes.size(); ++k) {
    const auto& names = classes[k];
    const auto found = std::find(names.begin(), names.end(), model.name());
    if (found != names.end()) {
      return {static_cast<int>(k), static_cast<int>(found - names.begin())};
    }
  }
  ADD_FAILURE() << "no model named " << model.name();
  return {-1, -1};
}
int ModelClass(const GameObject& model) {
  return CatalogueEntry(model).first;
}
int ModelIndex(const GameObject& model) {
  return CatalogueEntry(model).second;
}

struct ClassCase {
  float kilograms;
  int weightClass;
};

class WeightClassTest : public ::testing::TestWithParam<ClassCase> {};

// A class includes its lower bound: 39.99 kg is class 0 and 40 kg is class 1. In the top class,
// 120 and 150 kg are both class 7. The spawned model is checked as well as WeightClass itself,
// since the two could part.
TEST_P(WeightClassTest, BoundaryBelongsToTheHigherClass) {
  GameTestScene scene;
  scene.Build();
  CharacterGenerator& generator = scene.generator();
  Ref<GameObject> model = generator.SpawnCharacter(
      nullptr, generator.GetCharacterModel(GetParam().kilograms), glm::vec3(0.0f));
  EXPECT_EQ(CharacterGenerator::WeightClass(GetParam().kilograms), GetParam().weightClass);
  EXPECT_EQ(ModelClass(*model), GetParam().weightClass);
}

INSTANTIATE_TEST_SUITE_P(Bounds, WeightClassTest,
                         ::testing::Values(ClassCase{20.0f, 0}, ClassCase{39.99f, 0},
                                           ClassCase{40.0f, 1}, ClassCase{49.99f, 1},
                                           ClassCase{50.0f, 2}, ClassCase{60.0f, 3},
                                           ClassCase{70.0f, 4}, ClassCase{80.0f, 5},
                                           ClassCase{99.99f, 5}, ClassCase{100.0f, 6},
                                           ClassCase{120.0f, 7}, ClassCase{150.0f, 7}));

class ModelChoiceTest : public ::testing::Test {
 protected:
  ModelChoiceTest() { scene_.Build(); }

  // Returns the live flags in UserData, not a copy, so writing to them changes what the generator
  // may pick next.
  std::vector<bool>& Unlocks(int weightClass) {
    return *(*UserData::GetInstance().listIsUnlockCharacters)[static_cast<size_t>(weightClass)];
  }

  GameTestScene scene_;
};

TEST_F(ModelChoiceTest, WithNoModelFoundTheFirstIsTakenWithoutADraw) {
  std::fill(Unlocks(3).begin(), Unlocks(3).end(), false);
  // Seeding twice with 99 first reveals the value that an untouched sequence gives next, then
  // rewinds to it. Had the choice drawn even once, the last line would see a later value.
  Random::Seed(99);
  float expectedNext = Random::Value();
  Random::Seed(99);
  Ref<GameObject> model =
      scene_.generator().SpawnCharacter(nullptr, scene_.generator().GetCharacterModel(65.0f), {});
  EXPECT_EQ(ModelIndex(*model), 0);
  EXPECT_EQ(Random::Value(), expectedNext);
}

TEST_F(ModelChoiceTest, OnlyFoundModelsAreChosen) {
  std::fill(Unlocks(2).begin(), Unlocks(2).end(), false);
  Unlocks(2)[3] = true;
  std::set<int> chosen;
  // With the 0.2 chance noted below, 200 tries miss model 3 with odds of 0.8^200, about 4e-20, so
  // the test does not hang on luck.
  for (int i = 0; i < 200; ++i) {
    Ref<GameObject> model =
        scene_.generator().SpawnCharacter(nullptr, scene_.generator().GetCharacterModel(55.0f), {});
    chosen.insert(ModelIndex(*model));
  }
  // Model 3 when its one draw falls below 0.2, else the fall-back model 0.
  EXPECT_EQ(chosen, (std::set<int>{0, 3}));
}

TEST_F(ModelChoiceTest, AnEmptySlotFallsBackToTheFirstModel) {
  std::fill(Unlocks(1).begin(), Unlocks(1).end(), true);
  // Slot 0 stays filled. With all flags set, the draws can land on the emptied slots, which is the
  // case under test.
  for (int i = 1; i < CharacterModelCatalogue::Counts()[1]; ++i) {
    scene_.generator().characterModels40[static_cast<size_t>(i)] = nullptr;
  }
  for (int i = 0; i < 50; ++i) {
    Ref<GameObject> model =
        scene_.generator().SpawnCharacter(nullptr, scene_.generator().GetCharacterModel(45.0f), {});
    ASSERT_EQ(model->childCount(), 1);
    EXPECT_EQ(ModelIndex(*model), 0);
  }
}

TEST_F(ModelChoiceTest, WeightZeroDrawsAWeightFirst) {
  std::set<int> classes;
  for (int i = 0; i < 300; ++i) {
    Ref<GameObject> model =
        scene_.generator().SpawnCharacter(nullptr, scene_.generator().GetCharacterModel(0.0f), {});
    classes.insert(ModelClass(*model));
  }
  EXPECT_GE(classes.size(), 6u);
}

TEST(SpawnPointTest, EntrancesAreTheThreeDoorsAtTheBack) {
  std::set<std::pair<float, float>> seen;
  for (int i = 0; i < 100; ++i) {
    glm::vec3 point = CharacterGenerator::GetSpawnPoint();
    EXPECT_EQ(point.y, 0.0f);
    EXPECT_EQ(point.z, -5.0f);
    seen.insert({point.x, point.z});
  }
  // Equal sets mean two things: no other point came up, and each door came up at least once in 100
  // draws.
  EXPECT_EQ(seen,
            (std::set<std::pair<float, float>>{{-5.0f, -5.0f}, {5.0f, -5.0f}, {0.0f, -5.0f}}));
}

class GenerateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.Build();
    scene_.Frame();
    // decimals sets the rounding of weights: 0 for whole units, -1 for tens, 1 for tenths. The
    // label check below relies on whole ones through its format "#,0".
    scene_.stage().decimals = 0;
  }
  std::vector<Ref<Character>> Generate(int count, float time) {
    return scene_.generator().GenerateCharacters(count, time);
  }
  // The panel of weight labels. The people themselves stand under a scene root that is also named
  // Characters.
  GameObject& Labels() { return scene_.Panel("Characters"); }

  GameTestScene scene_;
};

TEST_F(GenerateTest, PeopleStartAtAnEntranceSwitchedOffAndArriveAtTheirPlaces) {
  std::vector<Ref<Character>> people = Generate(10, 2.0f);
  ASSERT_EQ(people.size(), 10u);
  for (const Ref<Character>& person : people) {
    glm::vec3 start = person->transform().position();
    EXPECT_EQ(start.z, -5.0f);
    EXPECT_FALSE(person->enabled());
    EXPECT_FALSE(person->hud->gameObject().activeSelf());
    EXPECT_EQ(person->transform().parent()->gameObject().name(), "Characters");
  }
  // 1.9 s is just short of the 2 s walk and 2.1 s just past it, so arrival is pinned between the
  // two.
  scene_.Advance(1.9f);
  EXPECT_FALSE(people.front()->enabled());
  scene_.Advance(0.2f);
  for (const Ref<Character>& person : people) {
    EXPECT_TRUE(person->enabled());
    EXPECT_EQ(person->transform().position(), person->orgPos);
    EXPECT_TRUE(person->hud->gameObject().activeSelf());
    Text* label = person->hud->gameObject().GetComponentInChildren<Text>(true);
    EXPECT_EQ(label->text, Elevator::FormatWeight(person->weight, "#,0"));
  }
  EXPECT_EQ(Labels().childCount(), 10);
}

TEST_F(GenerateTest, RoundsWeightsToTheStage) {
  scene_.stage().decimals = -1;
  for (const Ref<Character>& person : Generate(24, 0.5f)) {
    EXPECT_EQ(std::fmod(person->weight, 10.0f), 0.0f) << person->weight;
    EXPECT_GE(person->weight, 20.0f);
    EXPECT_LE(person->weight, 150.0f);
  }
}

TEST_F(GenerateTest, ZeroPeopleOnlyClearsAwayTheLastStage) {
  Generate(5, 0.5f);
  scene_.Frame();
  EXPECT_TRUE(Generate(0, 0.5f).empty());
  // The frame lets the removal of the old people and labels take effect before they are counted.
  scene_.Frame();
  EXPECT_EQ(Labels().childCount(), 0);
  std::vector<GameObject*> roots;
  for (GameObject* root : scene_.scene().roots()) {
    if (root->name() == "Characters") {
      roots.push_back(root);
    }
  }
  // Counts the roots instead of finding one by name, which would not show an old root left beside
  // the new.
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots.front()->childCount(), 0);
}

TEST_F(GenerateTest, DestroyRemovesPeopleAndLabels) {
  std::vector<Ref<Character>> people = Generate(6, 0.5f);
  scene_.generator().DestroyCharacters();
  EXPECT_FALSE(people.front());
  EXPECT_FALSE(scene_.generator().rootOfCharacters);
  scene_.Frame();
  EXPECT_EQ(Labels().childCount(), 0);
  EXPECT_EQ(scene_.scene().Find("Characters"), nullptr);
}

TEST_F(GenerateTest, InPoundsTheModelStillFollowsTheKilograms) {
  UserData::GetInstance().isPound = true;
  scene_.stage().decimals = 1;
  std::set<int> classes;
  for (const Ref<Character>& person : Generate(24, 0.5f)) {
    // Worked back to kilograms, because the classes are in kilograms: a person of 60 kg weighs 132
    // lbs, and 132 taken as kilograms would be class 7 instead of 3.
    float kilograms = person->weight / 2.2f;
    int weightClass = ModelClass(person->gameObject());
    classes.insert(weightClass);
    // A tenth of a pound either way cannot move a weight across more than a boundary.
    EXPECT_TRUE(weightClass == CharacterGenerator::WeightClass(kilograms - 0.05f) ||
                weightClass == CharacterGenerator::WeightClass(kilograms + 0.05f))
        << person->weight << " lbs";
  }
  EXPECT_GT(classes.size(), 2u) << "pound values would all fall in the heaviest class";
}

struct GridCase {
  glm::ivec2 screen;
  int perRow;
};

class RowGridTest : public ::testing::TestWithParam<GridCase> {};

// The back row as the screen's aspect stretches it; the rows nearer the camera are the same
// row narrowed, each by one factor, more the nearer it is, so that all span the screen alike.
TEST_P(RowGridTest, RowsFillFromTheLeftAndStepBackByOneAndAHalf) {
  GameTestScene scene("en", GetParam().screen);
  scene.Build();
  scene.Frame();
  std::vector<Ref<Character>> people = scene.generator().GenerateCharacters(24, 0.5f);
  const glm::vec2 screen(GetParam().screen);
  float product = screen.x * 1.775f;
  // A screen taller than 9:16 lays the floor out as its 9:16 middle.
  float s = product / std::min(screen.y, screen.x * 16.0f / 9.0f);
  // On 1080x1920, s is 1917 / 1920, about 0.998, so the row starts at about -4.89 with steps of
  // about 1.40. On 720x1920 the height is cut to 1280 and s is 1278 / 1280, the same; on 1440x1920
  // it is 2556 / 1920, about 1.33.
  float x0 = s * -4.9f;
  float step = s * 1.4f;
  int perRow = GetParam().perRow;
  std::vector<float> narrowing;
  for (int i = 0; i < 24; ++i) {
    glm::vec3 place = people[static_cast<size_t>(i)]->orgPos;
    int row = i / perRow;
    int column = i % perRow;
    const float backRow = x0 + step * static_cast<float>(column);
    if (row == 0) {
      EXPECT_NEAR(place.x, backRow, 1e-4f) << "person " << i;
    } else if (static_cast<int>(narrowing.size()) < row) {
      // The first person of a row, at column 0, fixes the row's factor, and the rest of the row is
      // held to it. The division is defined there because x0 is not 0. This needs the people to
      // come in order, row by row.
      narrowing.push_back(place.x / backRow);
      EXPECT_LT(narrowing.back(), row == 1 ? 1.0f : narrowing[narrowing.size() - 2]);
      EXPECT_GT(narrowing.back(), 0.8f);
    } else {
      EXPECT_NEAR(place.x, backRow * narrowing.back(), 1e-4f) << "person " << i;
    }
    EXPECT_FLOAT_EQ(place.z, -1.5f * static_cast<float>(row)) << "person " << i;
    EXPECT_EQ(place.y, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RowGridTest,
                         ::testing::Values(GridCase{{1080, 1920}, 8}, GridCase{{1440, 1920}, 8},
                                           GridCase{{720, 1920}, 8}));

}  // namespace
}  // namespace liftload
