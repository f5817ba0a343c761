/*
 * Checks the character collection: which buttons it offers, its tabs and captions, the shelves of
 * figures, the order in which models are found and the coins paid for a video. Most tests first
 * set the player's record and the video's state, then open the list as a player would and look at
 * the scene. Others call the controller directly, to reach it behind a hidden button or to unlock
 * models without paying. The tests share a fixture whose scene is built afresh for each test, so
 * changes to the record or the models don't carry over.
 */
#include "collection/character_list_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "collection/character_list_character.h"
#include "collection/collection_test_scene.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "stage/character.h"
#include "stage/character_generator.h"

namespace liftload {
namespace {

using testing::CollectionTestScene;

constexpr const char* FIND = "Canvas/CharacterListUI/ButtonFind";
constexpr const char* MOVIE = "Canvas/CharacterListUI/ButtonMovie";
constexpr const char* COINS = "Canvas/CharacterListUI/Coin/Text";

// The buttons are named after the lowest weight of their class, not its index: class 5 is
// Button80.
std::string TabPath(int lowerBound) {
  return "Canvas/CharacterListUI/CharacterList/TabButtons/Button" + std::to_string(lowerBound);
}

class CharacterListTest : public ::testing::Test {
 protected:
  void SetUp() override { scene_.Start(); }

  // A class has no shelf until it is first displayed, so its tab must have been shown before this
  // is called.
  GameObject& Shelf(int weightClass) {
    return *scene_.list().listRootOfCharacters[static_cast<size_t>(weightClass)];
  }
  static const glm::vec4& TintOf(GameObject& figure) {
    return figure.GetComponentInChildren<MeshRenderer>(true)->color;
  }

  CollectionTestScene scene_;
};

// ---- the find and movie buttons ----

struct ButtonCase {
  const char* name;
  bool complete;
  int coins;
  std::optional<double> hoursSinceVideo;  // none: never watched
  bool videoLoaded;
  bool findShown;
  // Checked only when findShown is true; for a hidden button the value has no effect.
  bool findPressable;
  bool movieShown;
};

class FindButtonChoice : public CharacterListTest,
                         public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(FindButtonChoice, OffersWhatThePlayerCanUse) {
  const ButtonCase& c = GetParam();
  if (c.complete) {
    scene_.UnlockAll();
  }
  // Coins, video time and loaded state are all set before the list opens, so the first look at the
  // buttons already has the final values.
  scene_.SetCoins(c.coins);
  scene_.SetLastVideo(c.hoursSinceVideo);
  scene_.video->loaded = c.videoLoaded;

  scene_.OpenList();

  EXPECT_EQ(scene_.Shown(FIND), c.findShown);
  if (c.findShown) {
    EXPECT_EQ(scene_.Pressable(FIND), c.findPressable);
    EXPECT_EQ(scene_.TextOf(std::string(FIND) + "/Text"), "Find a New Character (10 coins)");
  }
  EXPECT_EQ(scene_.Shown(MOVIE), c.movieShown);
  if (c.movieShown) {
    EXPECT_EQ(scene_.TextOf(std::string(MOVIE) + "/Text"), "Watch a Video: Get 10 coins");
  }
}

// One minute short of the limit. Together with the case of exactly 3.0 hours, which is allowed, it
// pins down that the wait ends at three hours and not after them.
constexpr double JUST_UNDER_THREE_HOURS = 2.0 + 59.0 / 60.0;

// A find costs 10 coins, so 10 is enough and 9 is short. The video takes the find button's place
// only when the player is short, a video is loaded and the wait is over; having never watched one
// counts as waited. If any of these fails, the find button stays in view but can't be pressed.
// Once the collection is complete the find button is gone, yet a player who is short may still be
// offered the video.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindButtonChoice,
    ::testing::Values(
        ButtonCase{"EnoughCoins", false, 25, std::nullopt, true, true, true, false},
        ButtonCase{"ExactlyTen", false, 10, std::nullopt, true, true, true, false},
        ButtonCase{"ShortNoVideoLoaded", false, 9, std::nullopt, false, true, false, false},
        ButtonCase{"ShortVideoTooRecent", false, 9, JUST_UNDER_THREE_HOURS, true, true, false,
                   false},
        ButtonCase{"ShortVideoAllowed", false, 9, 3.0, true, false, false, true},
        ButtonCase{"CompleteEnoughCoins", true, 50, std::nullopt, true, false, false, false},
        ButtonCase{"CompleteShortNoVideo", true, 3, std::nullopt, false, false, false, false},
        ButtonCase{"CompleteShortVideoAllowed", true, 3, std::nullopt, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterListTest, WithEveryModelFoundTheFindButtonReadsAsComplete) {
  scene_.UnlockAll();
  scene_.SetCoins(40);
  scene_.OpenList();
  EXPECT_TRUE(scene_.list().CheckCompleteCharacters());
  EXPECT_FALSE(scene_.Shown(FIND));

  // Calls the handler directly, as the hidden button can't be tapped; the handler has to make its
  // own check for a complete collection.
  scene_.list().OnClickFind();  // a press that could still reach it changes nothing

  EXPECT_EQ(scene_.record().coins, 40);
  EXPECT_EQ(scene_.record().unlockCharacters, 0);
  EXPECT_TRUE(scene_.ListUI().activeSelf());
}

TEST_F(CharacterListTest, AFindWithoutEnoughCoinsChangesNothing) {
  scene_.SetCoins(9);
  scene_.OpenList();

  scene_.list().OnClickFind();

  EXPECT_EQ(scene_.record().coins, 9);
  // Position 2 of the lightest class is what the first find would give, so its flag shows whether
  // one took place.
  EXPECT_FALSE(scene_.Unlocked(0, 2));
  EXPECT_TRUE(scene_.ListUI().activeSelf());
  EXPECT_FALSE(scene_.find().isRevealing);
}

// ---- tab captions ----

struct CaptionCase {
  int weightClass;
  int lowerBound;
  const char* kilograms;
  const char* pounds;
};

class TabCaptions : public CharacterListTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(TabCaptions, FollowTheUnitAtEachOpening) {
  const CaptionCase& c = GetParam();
  const std::string caption = TabPath(c.lowerBound) + "/Text";
  // Read before the list has been opened, so this is the text the scene was built with.
  EXPECT_EQ(scene_.TextOf(caption), c.kilograms);  // as the scene gives them

  scene_.record().isPound = true;
  scene_.OpenList();
  EXPECT_EQ(scene_.TextOf(caption), c.pounds);

  // Captions are refreshed on opening, so the list is left through the title before the unit
  // changes back.
  scene_.list().OnClickTitle();
  scene_.record().isPound = false;
  scene_.OpenList();
  EXPECT_EQ(scene_.TextOf(caption), c.kilograms);
}

// The pounds are the kilograms times 2.5, not an exact conversion: 20 to 40 becomes 50 to 100, and
// 150 becomes 375.
INSTANTIATE_TEST_SUITE_P(Classes, TabCaptions,
                         ::testing::Values(CaptionCase{0, 20, "20〜40", "50〜100"},
                                           CaptionCase{1, 40, "40〜50", "100〜125"},
                                           CaptionCase{2, 50, "50〜60", "125〜150"},
                                           CaptionCase{3, 60, "60〜70", "150〜175"},
                                           CaptionCase{4, 70, "70〜80", "175〜200"},
                                           CaptionCase{5, 80, "80〜100", "200〜250"},
                                           CaptionCase{6, 100, "100〜120", "250〜300"},
                                           CaptionCase{7, 120, "120〜150", "300〜375"}),
                         [](const auto& info) {
                           return "Class" + std::to_string(info.param.weightClass);
                         });

// ---- the shelf ----

TEST_F(CharacterListTest, AClassShelfIsBuiltOnFirstDisplayInRowsOfThree) {
  // Starts at 1 because the first class is left out of this check.
  for (int i = 1; i < CharacterListController::CLASSES; ++i) {
    EXPECT_FALSE(scene_.list().listRootOfCharacters[static_cast<size_t>(i)]);
  }
  scene_.OpenList();
  scene_.Tap(TabPath(80));

  GameObject& shelf = Shelf(5);
  EXPECT_EQ(shelf.name(), "Characters80");
  EXPECT_EQ(shelf.parent(), &scene_.list().gameObject());
  ASSERT_EQ(shelf.childCount(), 4);
  // The column spacing follows the screen's aspect: 3 * 1080 / 1920 = 1.6875, so the columns stand
  // at about -0.84, 0.84 and 2.53. Each new row is 2 lower.
  const float s = 3.0f * 1080.0f / 1920.0f;
  const std::vector<glm::vec3> expected = {{-0.5f * s, 82.3f, 12.0f},
                                           {0.5f * s, 82.3f, 12.0f},
                                           {1.5f * s, 82.3f, 12.0f},
                                           {-0.5f * s, 80.3f, 12.0f}};
  for (int k = 0; k < 4; ++k) {
    GameObject& figure = *shelf.GetChild(k);
    const glm::vec3 at = figure.transform().position();
    EXPECT_NEAR(at.x, expected[static_cast<size_t>(k)].x, 1e-4f) << k;
    EXPECT_NEAR(at.y, expected[static_cast<size_t>(k)].y, 1e-4f) << k;
    EXPECT_NEAR(at.z, expected[static_cast<size_t>(k)].z, 1e-4f) << k;
    EXPECT_NE(figure.GetComponent<CharacterListCharacter>(), nullptr);
    // Models 0 and 1 are found from the start; the others are black all over.
    const glm::vec4 tint = k < 2 ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    for (MeshRenderer* part : figure.GetComponentsInChildren<MeshRenderer>(true)) {
      EXPECT_EQ(part->color, tint) << k;
    }
  }
  EXPECT_EQ(shelf.GetChild(0)->name(), "Builder Hard Hat");
}

TEST_F(CharacterListTest, SevenModelsMakeRowsOfThreeThreeAndOne) {
  const float aspect = 1080.0f / 1920.0f;
  const float s = 3.0f * aspect;
  const std::vector<glm::vec2> expected = {{-0.5f * s, 82.3f}, {0.5f * s, 82.3f}, {1.5f * s, 82.3f},
                                           {-0.5f * s, 80.3f}, {0.5f * s, 80.3f}, {1.5f * s, 80.3f},
                                           {-0.5f * s, 78.3f}};
  // Index 6 starts the third row: column 6 % 3 = 0 gives x = -0.5 * s, and row 6 / 3 = 2 gives y =
  // 82.3 - 2 * 2 = 78.3.
  for (int k = 0; k < 7; ++k) {
    const glm::vec3 at = CharacterListController::ShelfPosition(k, aspect);
    EXPECT_NEAR(at.x, expected[static_cast<size_t>(k)].x, 1e-4f) << k;
    EXPECT_NEAR(at.y, expected[static_cast<size_t>(k)].y, 1e-4f) << k;
  }
}

TEST_F(CharacterListTest, FiguresTurnHalfARoundASecond) {
  scene_.OpenList();
  GameObject& figure = *Shelf(0).GetChild(0);
  const glm::vec3 before = figure.transform().forward();

  scene_.game.Advance(0.5f);

  const glm::vec3 after = figure.transform().forward();
  // Half a second at 180 degrees a second is 90 degrees, where the dot product is 0; the tolerance
  // allows about one degree. The sign of the turn is not checked.
  EXPECT_NEAR(glm::dot(before, after), 0.0f, 0.02f);  // a quarter turn
  EXPECT_NEAR(after.y, 0.0f, 1e-4f);                  // about the up axis
}

// One camera has to be switched off whenever the other is on, in both directions, or the shelf and
// the building would compete for the same screen.
TEST_F(CharacterListTest, TheShelfCameraShowsTheShelfInsteadOfTheBuilding) {
  Camera& main = *scene_.game.built().mainCamera;
  scene_.OpenList();
  EXPECT_TRUE(scene_.list().shelfCamera->isActiveAndEnabled());
  EXPECT_FALSE(main.enabled());

  scene_.Tap("Canvas/CharacterListUI/ButtonTitle");

  EXPECT_FALSE(scene_.list().shelfCamera->isActiveAndEnabled());
  EXPECT_TRUE(main.enabled());
  EXPECT_TRUE(scene_.At("Canvas/TitleUI").activeSelf());
  EXPECT_FALSE(scene_.list().gameObject().activeSelf());
}

// ---- tabs ----

TEST_F(CharacterListTest, TheCurrentTabDoesNothingAndAnotherSwitchesWithASound) {
  scene_.OpenList();
  // Drops the sound of the opening tap, so that the empty list below speaks for the tab alone.
  scene_.game.ClearSounds();

  // The list opens on the first class, so Button20 is the current tab here.
  scene_.Tap(TabPath(20));
  EXPECT_TRUE(scene_.game.Effects().empty());

  scene_.Tap(TabPath(50));
  EXPECT_EQ(scene_.game.Effects(), std::vector<std::string>{"buttonSE"});
  EXPECT_EQ(scene_.list().currentTab, 2);
  EXPECT_FALSE(Shelf(0).activeSelf());
  EXPECT_TRUE(Shelf(2).activeInHierarchy());
  // The size marks the selection: the current tab is at full scale, the others at 0.8.
  EXPECT_EQ(scene_.At(TabPath(20)).transform().localScale, glm::vec3(0.8f));
  EXPECT_EQ(scene_.At(TabPath(50)).transform().localScale, glm::vec3(1.0f));
}

TEST_F(CharacterListTest, OpeningFromTheTitleReturnsToTheFirstTab) {
  scene_.OpenList();
  // Leaves a late tab selected, so that the return to tab 0 is a real change.
  scene_.Tap(TabPath(100));
  scene_.Tap("Canvas/CharacterListUI/ButtonTitle");

  scene_.OpenList();

  EXPECT_EQ(scene_.list().currentTab, 0);
  EXPECT_TRUE(Shelf(0).activeInHierarchy());
  // The shelf shown last time still exists but must be hidden, or two classes would stand in the
  // same place.
  EXPECT_FALSE(Shelf(6).activeSelf());
  EXPECT_EQ(scene_.At(TabPath(100)).transform().localScale, glm::vec3(0.8f));
  EXPECT_FALSE(scene_.At("Canvas/TitleUI").activeSelf());
}

// ---- the find order ----

TEST_F(CharacterListTest, FindsTakeEachPositionFromTheLightestClassToTheHeaviest) {
  scene_.OpenList();
  std::vector<std::string> found;
  // Ends when the controller returns an empty template, which means that nothing is left to find.
  for (Scene::Template model = scene_.list().UnlockNewCharacter(); model;
       model = scene_.list().UnlockNewCharacter()) {
    // The NEW! label is hung on the figure just found, so its parent gives the name without
    // knowing the class or position.
    found.push_back(scene_.list().labelNew->parent()->name());
  }
  // Two models of each class are found from the start, so the first eight names are position 2 of
  // the eight classes and the last eight are position 3: 8 * 2 = 16 finds.
  const std::vector<std::string> expected = {
      "Kid Backpack", "Teen Skater",     "Dancer Bun",     "Gardener Straw Hat",
      "Pilot Cap",    "Farmer Overalls", "Trucker Cap",    "Rugby Prop",
      "Kid Glasses",  "Teen Bookworm",   "Cyclist Helmet", "Barista Apron",
      "Courier Bag",  "Guard Beret",     "Baker Apron",    "Bear Costume"};
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(scene_.list().CheckCompleteCharacters());
}

TEST_F(CharacterListTest, APositionBeyondAShortClassIsSkipped) {
  // The 50-60 class with two models only: its positions 2 and 3 are not looked at.
  scene_.list().characterGenerator->characterModels50.resize(2);
  scene_.OpenList();
  // These two finds take position 2 of classes 0 and 1, so class 2 would be next.
  scene_.list().UnlockNewCharacter();
  scene_.list().UnlockNewCharacter();

  scene_.list().UnlockNewCharacter();

  // Finding a model also switches to its tab, so the tab shows which class was chosen.
  EXPECT_EQ(scene_.list().currentTab, 3);
  EXPECT_FALSE(scene_.Unlocked(2, 2));
  EXPECT_TRUE(scene_.Unlocked(3, 2));
}

TEST_F(CharacterListTest, AFoundModelIsLitInPlaceAndMarkedNew) {
  scene_.OpenList();
  scene_.list().UnlockNewCharacter();

  GameObject& figure = *Shelf(0).GetChild(2);
  // A fresh find is light grey, unlike the full white of models found from the start.
  EXPECT_EQ(TintOf(figure), glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
  EXPECT_EQ(scene_.list().labelNew->parent(), &figure);
  EXPECT_TRUE(scene_.list().labelNew->activeSelf());
  // The neighbour must stay black: only the found figure changes its tint.
  EXPECT_EQ(TintOf(*Shelf(0).GetChild(3)), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

// ---- the rewarded video ----

class CollectionVideoTest : public CharacterListTest {
 protected:
  // Three coins are too few for a find, which is what makes the movie button appear. The check on
  // shows makes sure that the tap really started a video.
  void OpenShort() {
    scene_.SetCoins(3);
    scene_.OpenList();
    ASSERT_TRUE(scene_.Shown(MOVIE));
    scene_.Tap(MOVIE);
    ASSERT_EQ(scene_.video->shows, 1);
  }
};

TEST_F(CollectionVideoTest, AVideoWatchedToItsEndPaysOnceAndSaves) {
  OpenShort();

  scene_.video->WatchToTheEnd();

  // The reward is 10 coins: 3 + 10 = 13. That is enough for a find, so the find button takes the
  // movie button's place again.
  EXPECT_EQ(scene_.record().coins, 13);
  // The exact comparison relies on the clock standing still between the reward and this line.
  EXPECT_EQ(scene_.record().timeLastWatchMovie, Clock::Now());
  // Looks in the saved file too, since a reward kept only in memory would be lost when the game is
  // closed.
  EXPECT_NE(scene_.game.RecordFile().find("<coins>13</coins>"), std::string::npos);
  EXPECT_EQ(scene_.TextOf(COINS), "13");
  EXPECT_FALSE(scene_.Shown(MOVIE));
  EXPECT_TRUE(scene_.Shown(FIND));
  EXPECT_TRUE(scene_.Pressable(FIND));

  scene_.video->WatchToTheEnd();  // a later video nobody here started
  // Had the list still been waiting for a reward, this would read 23.
  EXPECT_EQ(scene_.record().coins, 13);
}

TEST_F(CollectionVideoTest, AVideoClosedEarlyPaysNothing) {
  OpenShort();

  // Closed before its end: the network never reports a reward.
  scene_.game.Advance(0.5f);

  EXPECT_EQ(scene_.record().coins, 3);
  // The time stays unset, so a video closed early doesn't start the three-hour wait and can be
  // tried again at once.
  EXPECT_EQ(scene_.record().timeLastWatchMovie, DateTime::MinValue());
  EXPECT_TRUE(scene_.Shown(MOVIE));
}

TEST_F(CollectionVideoTest, TheMovieButtonFollowsTheLoadedVideo) {
  OpenShort();

  scene_.video->loaded = false;  // the network loads the next one after a video closed early
  // One frame has to be enough: the open list follows the video's state without being opened
  // again.
  scene_.game.Frame();
  EXPECT_FALSE(scene_.Shown(MOVIE));
  EXPECT_TRUE(scene_.Shown(FIND));
  EXPECT_FALSE(scene_.Pressable(FIND));

  scene_.video->loaded = true;
  scene_.game.Frame();
  EXPECT_TRUE(scene_.Shown(MOVIE));
  EXPECT_FALSE(scene_.Shown(FIND));
}

TEST_F(CollectionVideoTest, AVideoPaidOnTheHintScreenStartsTheWaitHereToo) {
  scene_.SetCoins(3);
  // One hour is within the three-hour wait. The wait is read from the shared record, so it doesn't
  // matter which screen paid the reward.
  scene_.SetLastVideo(1.0);  // as the hint screen leaves it after its own reward

  scene_.OpenList();

  EXPECT_FALSE(scene_.Shown(MOVIE));
  EXPECT_TRUE(scene_.Shown(FIND));
  EXPECT_FALSE(scene_.Pressable(FIND));
}

TEST_F(CollectionVideoTest, ARewardCapsTheCoins) {
  scene_.SetCoins(999'999'995);
  // Without the cap, the 10 coins would make 1,000,000,005. The handler is called directly because
  // a player this rich is never offered the video.
  scene_.list().HandleRewardBasedVideoRewarded(*scene_.video, {});
  EXPECT_EQ(scene_.record().coins, 999'999'999);
}

// ---- found models in the stages ----

TEST_F(CharacterListTest, AFoundModelJoinsTheStages) {
  CharacterGenerator& generator = *scene_.list().characterGenerator;
  // Counts the figures by name over many rounds, then destroys them so that the second count
  // starts afresh. Before the find not one may appear; afterwards a single one in 60 rounds is
  // enough, as a found model need not turn up in every stage.
  const auto kidsIn = [&generator](int stages) {
    int kidBackpacks = 0;
    for (int i = 0; i < stages; ++i) {
      for (const Ref<Character>& character : generator.GenerateCharacters(24, 1.0f)) {
        kidBackpacks += character->gameObject().name() == "Kid Backpack" ? 1 : 0;
      }
    }
    generator.DestroyCharacters();
    return kidBackpacks;
  };
  ASSERT_EQ(kidsIn(60), 0);

  scene_.list().UnlockNewCharacter();

  EXPECT_GT(kidsIn(60), 0);
}

}  // namespace
}  // namespace liftload
