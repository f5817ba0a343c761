/*
 * Runs the state machines of the building and the main camera on a headless engine and checks
 * where doors, walls and camera end up. A test sets a trigger, steps whole frames for slightly
 * longer than the move should last, and compares the pose with the positions published by the
 * content classes. One fixture holds both animators, but each test drives only one of them.
 */
#include "content/building_animations.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <glm/glm.hpp>
#include <string>

#include "backends/headless/headless_device.h"
#include "content/building.h"
#include "content/stage_set.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"

namespace liftload {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class BuildingAnimationsTest : public ::testing::Test {
 protected:
  // Turns seconds into whole frames, so 1.05 s makes 63. Adding 0.5 rounds to the nearest frame,
  // as a float quotient just under a whole number would otherwise lose one. It holds as long as
  // one engine step lasts FRAME.
  void Step(float seconds) {
    const int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) {
      engine.Step();
    }
  }
  // Doors are counted from 0 here but from 1 in the trigger names, so door3open moves door 2.
  Transform& Leaf(int door, const char* leaf) {
    return built.doors[static_cast<size_t>(door)]->Find(leaf)->transform();
  }
  float WallAlpha() { return built.walls.front()->color.a; }

  // The order of these members matters, since they are initialised from top to bottom: the engine
  // needs the device, the building needs the engine's scene, and the animators need the objects
  // they are added to.
  HeadlessDevice device;
  Engine engine{device};
  Building::Built built = Building::Build(engine.scene());
  Animator& building = built.root->AddComponent<Animator>(BuildingAnimations::BuildingController());
  GameObject& cameraObject = engine.scene().CreateObject("Main Camera");
  Animator& camera = cameraObject.AddComponent<Animator>(BuildingAnimations::CameraController());
};

TEST_F(BuildingAnimationsTest, EachDoorSlidesOpenAndShutOnItsOwn) {
  building.SetTrigger("door3open");
  Step(BuildingAnimations::DOOR_TIME + 0.1f);
  for (int door = 0; door < Building::DOOR_COUNT; ++door) {
    const bool open = door == 2;
    SCOPED_TRACE(fmt::format("door{}", door + 1));
    EXPECT_NEAR(
        glm::distance(Leaf(door, "LeafLeft").localPosition, Building::LeafPosition(-1.0f, open)),
        0.0f, 1e-4f);
    EXPECT_NEAR(
        glm::distance(Leaf(door, "LeafRight").localPosition, Building::LeafPosition(1.0f, open)),
        0.0f, 1e-4f);
  }
  // Two triggers in the same frame: one door has to close while another opens, which works only if
  // neither movement holds up or replaces the other.
  building.SetTrigger("door6open");
  building.SetTrigger("door3close");
  Step(BuildingAnimations::DOOR_TIME + 0.1f);
  EXPECT_NEAR(glm::distance(Leaf(2, "LeafLeft").localPosition, Building::LeafPosition(-1, false)),
              0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(Leaf(5, "LeafRight").localPosition, Building::LeafPosition(1, true)),
              0.0f, 1e-4f);
}

TEST_F(BuildingAnimationsTest, TheBuildingFadesOutAndInWithinASecond) {
  ASSERT_EQ(WallAlpha(), 1.0f);
  building.SetTrigger("alpha0");
  // Half way through, the alpha must lie strictly between the ends, which rules out a sudden
  // switch.
  Step(0.5f);
  EXPECT_GT(WallAlpha(), 0.0f);
  EXPECT_LT(WallAlpha(), 1.0f);
  // 0.5 + 0.55 = 1.05 s after the trigger. The comparison is exact, so the fade has to finish on 0
  // and not merely come near it.
  Step(0.55f);
  EXPECT_EQ(WallAlpha(), 0.0f) << "faded before the building is hidden 1.1 s on";
  building.SetTrigger("alpha1");
  Step(1.05f);
  EXPECT_EQ(WallAlpha(), 1.0f);
}

// Every camera move ends where the next begins: lower, a door, back, and up to the stage view.
TEST_F(BuildingAnimationsTest, TheCameraMovesBetweenTheStageTheTitleAndEachDoor) {
  auto pose = [&] { return cameraObject.transform().localPosition; };
  camera.SetTrigger("lower");
  Step(1.05f);
  EXPECT_NEAR(glm::distance(pose(), BuildingAnimations::TITLE_CAMERA_POSITION), 0.0f, 1e-4f);
  // Each round starts and ends at the title position, so a door whose way back stopped elsewhere
  // would fail before the next door is tried.
  for (int door = 0; door < Building::DOOR_COUNT; ++door) {
    SCOPED_TRACE(fmt::format("door{}", door + 1));
    camera.SetTrigger(fmt::format("door{}", door + 1));
    Step(1.05f);
    EXPECT_NEAR(glm::distance(pose(), BuildingAnimations::DoorCameraPosition(door)), 0.0f, 1e-4f);
    const glm::vec3 towardsDoor = Building::ELEVATOR_POINTS[static_cast<size_t>(door)] - pose();
    // Position alone would not show where the camera looks; above 0.9 the door is within about 26
    // degrees of the view direction.
    EXPECT_GT(glm::dot(glm::normalize(towardsDoor), cameraObject.transform().forward()), 0.9f);
    camera.SetTrigger("leaveDoor");
    Step(1.05f);
    EXPECT_NEAR(glm::distance(pose(), BuildingAnimations::TITLE_CAMERA_POSITION), 0.0f, 1e-4f);
  }
  camera.SetTrigger("upper");
  Step(1.05f);
  EXPECT_NEAR(glm::distance(pose(), StageSet::CAMERA_POSITION), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace liftload
