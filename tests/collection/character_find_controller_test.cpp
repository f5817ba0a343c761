/*
 * Plays the reveal of a newly found character, from the press on the find button to the return to
 * the list, and checks the game at chosen moments on the way. Tests tap the real buttons, advance
 * the game's time and then compare the camera, the building's doors, the sounds and the screens
 * with what that moment should show. The controller's list of sent triggers gives the order of the
 * animation steps, even when no animator is there to receive them. A second suite builds its own
 * scene for each screen size and measures where the figure, its light and the ribbon end up.
 */
#include "collection/character_find_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/collection_test_scene.h"
#include "content/building_animations.h"
#include "demo/demo_controller.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_mesh_agent.h"
#include "platform/ui/rect_transform.h"

namespace liftload {
namespace {

using testing::CollectionTestScene;
using testing::Contains;

class CharacterFindTest : public ::testing::Test {
 protected:
  // The components exist only once the scene has started, and the coins must be in place before
  // the list opens. Clearing the sounds last drops those of the opening, so later checks hear the
  // reveal alone. A failed ASSERT here keeps the test body from running, so tests may use both
  // animators unchecked.
  void SetUp() override {
    scene_.Start();
    // The camera's moves and the building's doors come with the scene.
    camera_ = scene_.game.built().mainCamera->GetComponent<Animator>();
    ASSERT_NE(camera_, nullptr);
    building_ = Demo().building->GetComponent<Animator>();
    ASSERT_NE(building_, nullptr);
    scene_.SetCoins(25);
    scene_.OpenList();
    scene_.game.ClearSounds();
  }

  DemoController& Demo() { return *scene_.find().demoController; }
  // Reads the elevator anew at each call, so the expected trigger and state names follow whichever
  // one the reveal uses.
  std::string N() { return std::to_string(scene_.find().elevator); }
  GameObject& Spotlight() { return *scene_.find().spotLight; }

  CollectionTestScene scene_;
  Animator* camera_ = nullptr;
  Animator* building_ = nullptr;
};

// The checks fall 1.05, 2.55 and 4.05 seconds after the tap: the camera has been sent off, then
// the door has been told to open and the character exists, then the light and the find screen are
// up. Tests that only need a finished reveal advance 4.1 seconds for this reason.
TEST_F(CharacterFindTest, TheRevealPausesTheDemoTurnsTheCameraAndWalksTheCharacterOut) {
  scene_.Tap("Canvas/CharacterListUI/ButtonFind");
  CharacterFindController& find = scene_.find();
  EXPECT_FALSE(scene_.ListUI().activeSelf());
  EXPECT_FALSE(scene_.list().listRootOfCharacters[0]->activeSelf());
  EXPECT_FALSE(Demo().IsRunning());  // ended at once, without animation
  EXPECT_TRUE(find.triggersSent.empty());
  EXPECT_FALSE(camera_->enabled());

  scene_.game.Advance(1.05f);
  EXPECT_EQ(find.triggersSent, std::vector<std::string>{"camera:door" + N()});
  EXPECT_TRUE(camera_->enabled());
  EXPECT_TRUE(Contains(scene_.game.Effects(), "moveSE"));
  EXPECT_FALSE(find.agent);

  scene_.game.Advance(1.5f);
  EXPECT_TRUE(camera_->IsInState("Door" + N()));
  EXPECT_FALSE(camera_->enabled());  // keeps the pose it reached: facing the elevator's door
  const Transform& eye = scene_.game.built().mainCamera->transform();
  // Elevators count from 1 and the points from 0. A dot product above 0.9 lets the view be up to
  // about 26 degrees off the door.
  const glm::vec3 door =
      DemoController::elevatorPoints[static_cast<size_t>(find.elevator - 1)] - eye.position();
  EXPECT_GT(glm::dot(glm::normalize(door), eye.forward()), 0.9f);
  EXPECT_EQ(find.triggersSent.back(), "building:door" + N() + "open");
  EXPECT_TRUE(Contains(scene_.game.Effects(), "elevatorJustChimeSE"));
  ASSERT_TRUE(find.agent);
  EXPECT_EQ(find.agent->gameObject().name(), "Kid Backpack");
  EXPECT_EQ(find.agent->gameObject().parent(), &scene_.list().gameObject());
  EXPECT_FALSE(scene_.FindUI().activeSelf());
  EXPECT_FALSE(Spotlight().activeSelf());

  scene_.game.Advance(1.5f);
  // Each elevator's door has its own animator layer, so the state has to be asked for in that
  // layer.
  EXPECT_TRUE(
      building_->IsInState("Open", static_cast<size_t>(building_->LayerIndex("Door" + N()))));
  EXPECT_TRUE(Contains(scene_.game.Effects(), "clearSE"));
  EXPECT_TRUE(Spotlight().activeSelf());
  EXPECT_TRUE(scene_.FindUI().activeSelf());
  EXPECT_FALSE(scene_.ListUI().activeSelf());
}

// The figure's box as the camera sees it: the screen rectangle of its eight corners.
Rect ScreenBox(const Camera& camera, const GameObject& figure) {
  Bounds box;
  bool first = true;
  for (const MeshRenderer* part : figure.GetComponentsInChildren<MeshRenderer>()) {
    // The first part replaces the default box instead of growing it, so the default never counts
    // towards the figure's size.
    if (first) {
      box = part->bounds();
      first = false;
    } else {
      box.Encapsulate(part->bounds());
    }
  }
  // Starts inside out, so the first corner sets both limits.
  glm::vec2 low(1e9f);
  glm::vec2 high(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 lo = box.min();
    const glm::vec3 hi = box.max();
    // Each bit of the counter picks the low or high side of one axis: corner 5 is binary 101,
    // which gives hi.x, lo.y and hi.z.
    const glm::vec3 point{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                          corner & 4 ? hi.z : lo.z};
    const glm::vec2 screen(camera.WorldToScreenPoint(point));
    low = glm::min(low, screen);
    high = glm::max(high, screen);
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// At the end of the reveal the pool of light lies on the floor round the new character's feet,
// in the picture, and the NEW! ribbon keeps clear of the figure: of a child and of the
// heaviest, widest figure alike, on a 9:16 screen and on a taller phone's.
class RevealEndTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(RevealEndTest, TheCharacterStandsInItsSpotlightClearOfTheRibbon) {
  CollectionTestScene scene(GetParam());
  scene.Start();
  scene.OpenList();
  GameObject& spotlight = *scene.find().spotLight;
  // Finds go through the classes in turn: the first reveals a child, the eighth the heaviest.
  for (int skipped : {0, CharacterListController::CLASSES - 2}) {
    SCOPED_TRACE(skipped);
    for (int i = 0; i < skipped; ++i) {
      scene.list().UnlockNewCharacter();
    }
    // A find costs 10 coins, so each pass sets the purse again and shows the list anew before it
    // taps.
    scene.SetCoins(25);
    scene.list().ShowCharacterList(nullptr);
    scene.Tap("Canvas/CharacterListUI/ButtonFind");
    scene.game.Advance(5.0f);
    CharacterFindController& find = scene.find();
    ASSERT_TRUE(find.agent);
    ASSERT_TRUE(spotlight.activeInHierarchy());

    const Camera& camera = *scene.game.built().mainCamera;
    const glm::vec3 glow = spotlight.transform().position();
    const glm::vec3 feet = find.agent->transform().position();
    EXPECT_GT(glow.y, 0.0f);  // above the floor, which would hide it
    // Compares x and z only, since the light lies a little above the feet.
    EXPECT_LT(glm::distance(glm::vec2(glow.x, glow.z), glm::vec2(feet.x, feet.z)), 0.5f);
    const glm::vec3 onScreen = camera.WorldToScreenPoint(glow);
    const glm::vec2 screen = camera.screenSize();
    // A point behind the camera can also project into the picture, so the depth is checked as well
    // as the rectangle.
    EXPECT_GT(onScreen.z, 0.0f);
    EXPECT_TRUE(Rect({0.0f, 0.0f, screen.x, screen.y}).Contains(glm::vec2(onScreen)));

    const Rect figure = ScreenBox(camera, find.agent->gameObject());
    const Rect ribbon = RectTransform::Of(*scene.FindUI().Find("Ribbon")).ScreenRect();
    // Edges that merely touch pass, as their overlap has no height.
    EXPECT_EQ(figure.Intersect(ribbon).height, 0.0f) << figure.y << " " << ribbon.y;

    // Goes back to the list so that the next pass can press the find button again; 1.5 seconds
    // outlasts the camera's way back.
    scene.Tap("Canvas/CharacterFindUI/ButtonList");
    scene.game.Advance(1.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RevealEndTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST_F(CharacterFindTest, BackToListClosesTheDoorsRestartsTheDemoAndShowsTheNewTab) {
  scene_.list().UnlockNewCharacter();  // the next find is of the 40-50 class
  // Stands on tab 0, so that tab 1 at the end can only come from the find itself.
  scene_.list().OnClickTabButton(0);
  scene_.Tap("Canvas/CharacterListUI/ButtonFind");
  scene_.game.Advance(4.1f);
  // The Ref turns false once the agent is destroyed, which is how the checks below tell whether
  // the character is still there.
  Ref<NavMeshAgent> walker = scene_.find().agent;
  ASSERT_TRUE(walker);

  scene_.Tap("Canvas/CharacterFindUI/ButtonList");

  CharacterFindController& find = scene_.find();
  EXPECT_FALSE(scene_.FindUI().activeSelf());
  EXPECT_FALSE(Spotlight().activeSelf());
  // The door is opened and closed before the camera leaves; the last two triggers must be sent by
  // the tap itself, as no time has passed since.
  const std::vector<std::string> expected = {"camera:door" + N(), "building:door" + N() + "open",
                                             "building:door" + N() + "close", "camera:leaveDoor"};
  EXPECT_EQ(find.triggersSent, expected);
  EXPECT_TRUE(camera_->enabled());

  scene_.game.Advance(1.15f);
  EXPECT_TRUE(camera_->IsInState("LeaveDoor" + N()));  // back over the building
  EXPECT_FALSE(camera_->enabled());
  EXPECT_NEAR(glm::distance(scene_.game.built().mainCamera->transform().position(),
                            BuildingAnimations::TITLE_CAMERA_POSITION),
              0.0f, 1e-3f);
  EXPECT_TRUE(Demo().IsRunning());
  EXPECT_FALSE(camera_->IsTriggerSet("lower"));  // the demo came back without its animation
  EXPECT_TRUE(scene_.ListUI().activeSelf());
  EXPECT_EQ(scene_.list().currentTab, 1);
  EXPECT_TRUE(scene_.list().listRootOfCharacters[1]->activeInHierarchy());
  EXPECT_TRUE(scene_.list().labelNew->activeInHierarchy());
  // One find was paid for: 25 - 10 = 15. The direct unlock at the start cost nothing.
  EXPECT_EQ(scene_.TextOf("Canvas/CharacterListUI/Coin/Text"), "15");
  EXPECT_FALSE(find.isRevealing);
  // The demo's restart leaves the walking character alone; going back to the title removes it.
  EXPECT_TRUE(walker);

  scene_.Tap("Canvas/CharacterListUI/ButtonTitle");
  EXPECT_FALSE(walker);
}

TEST_F(CharacterFindTest, TheRevealedCharacterLeavesByAnEntranceWhileTheListIsShown) {
  scene_.Tap("Canvas/CharacterListUI/ButtonFind");
  scene_.game.Advance(4.1f);
  Ref<NavMeshAgent> walker = scene_.find().agent;
  ASSERT_TRUE(walker);
  scene_.Tap("Canvas/CharacterFindUI/ButtonList");

  // Stops as soon as the character is gone; the limit of 30 seconds makes one that never leaves
  // fail the test instead of hanging it.
  for (int second = 0; second < 30 && walker; ++second) {
    scene_.game.Advance(1.0f);
  }

  EXPECT_FALSE(walker);
  EXPECT_FALSE(scene_.find().agent);
  EXPECT_TRUE(scene_.ListUI().activeSelf());
}

TEST_F(CharacterFindTest, WithoutStateMachinesTheRevealStillRunsAndRecordsItsTriggers) {
  // From here on camera_ and building_ point to destroyed components, so this test must not read
  // them again. The controller's own references are cleared too, which makes it run the reveal
  // without animators.
  scene_.game.engine().scene().Destroy(camera_);
  scene_.game.engine().scene().Destroy(building_);
  scene_.find().animatorCamera = nullptr;
  scene_.find().animatorBuilding = nullptr;

  scene_.Tap("Canvas/CharacterListUI/ButtonFind");
  scene_.game.Advance(4.1f);
  scene_.Tap("Canvas/CharacterFindUI/ButtonList");
  scene_.game.Advance(1.15f);

  // The same four as with animators: camera to the door, door open, door close, camera away.
  EXPECT_EQ(scene_.find().triggersSent.size(), 4u);
  EXPECT_TRUE(scene_.ListUI().activeSelf());
}

}  // namespace
}  // namespace liftload
