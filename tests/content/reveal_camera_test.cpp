#include "content/reveal_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "content/stage_set.h"
#include "demo/demo_controller.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "screens/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// Each elevator's trigger turns the camera to face that elevator's door from the aisle, and
// "leaveDoor" brings it back over the building, for all six.
TEST(RevealCameraTest, EveryDoorTriggerFacesItsElevatorAndLeaveDoorReturns) {
  GameTestScene game;
  game.Build();
  game.Frame();
  Camera& camera = *game.built().mainCamera;
  Animator& animator = *camera.GetComponent<Animator>();
  EXPECT_FALSE(animator.enabled());  // off between moves: the stage's camera is left alone
  animator.SetEnabled(true);

  for (int n = 1; n <= 6; ++n) {
    animator.SetTrigger("door" + std::to_string(n));
    game.Advance(RevealCamera::MOVE_SECONDS + 0.1f);
    const glm::vec3 door = DemoController::elevatorPoints[static_cast<size_t>(n - 1)];
    const glm::vec3 towards = glm::normalize(door - camera.transform().position());
    EXPECT_GT(glm::dot(towards, camera.transform().forward()), 0.9f) << "door" << n;
    EXPECT_LT(glm::distance(camera.transform().position(), door), 5.0f) << "door" << n;

    animator.SetTrigger("leaveDoor");
    game.Advance(RevealCamera::LEAVE_SECONDS + 0.1f);
    EXPECT_NEAR(glm::distance(camera.transform().position(), StageSet::CAMERA_POSITION), 0.0f,
                1e-3f)
        << "door" << n;
  }
}

}  // namespace
}  // namespace liftload
