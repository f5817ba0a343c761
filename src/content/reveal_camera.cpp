#include "content/reveal_camera.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "content/stage_set.h"
#include "demo/demo_controller.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/game_object.h"

namespace liftload {

namespace {

// In the middle of the aisle, a little above the point 2 units ahead where the new character
// stops: it stands there with its feet at two thirds of the screen's height, the door's lower
// half behind it.
constexpr float EYE_HEIGHT = 1.4f;
constexpr float AISLE_OFFSET = 4.5f;  // from the door to the aisle's middle
constexpr float LOOK_DOWN = 25.0f;    // degrees

struct Pose {
  glm::vec3 position;
  glm::vec3 euler;
};

// At eye level in the aisle, facing the door of elevator index i in the left or right wall.
Pose DoorPose(int index) {
  const glm::vec3 door = DemoController::elevatorPoints[static_cast<size_t>(index)];
  const float towardsAisle = door.x < 0.0f ? 1.0f : -1.0f;
  const float yaw = door.x < 0.0f ? -90.0f : 90.0f;
  return {{door.x + towardsAisle * AISLE_OFFSET, EYE_HEIGHT, door.z}, {LOOK_DOWN, yaw, 0.0f}};
}

const Pose OVERVIEW{StageSet::CAMERA_POSITION, StageSet::CAMERA_EULER};

AnimationClip Move(const std::string& name, const Pose& from, const Pose& to, float seconds) {
  return AnimationClip(name)
      .Position("", {{0.0f, from.position}, {seconds, to.position}}, Ease::Smooth)
      .Rotation("", {{0.0f, from.euler}, {seconds, to.euler}}, Ease::Smooth);
}

}  // namespace

void RevealCamera::AddLayer(AnimatorController& controller) {
  controller.Layer("Reveal").State("Rest", AnimationClip("rest"));
  for (int i = 0; i < static_cast<int>(DemoController::elevatorPoints.size()); ++i) {
    const std::string n = std::to_string(i + 1);
    const Pose door = DoorPose(i);
    controller.State("ToDoor" + n, Move("door" + n, OVERVIEW, door, MOVE_SECONDS))
        .State("LeaveDoor" + n, Move("leaveDoor" + n, door, OVERVIEW, LEAVE_SECONDS))
        .Transition("Rest", "door" + n, "ToDoor" + n)
        .Transition("ToDoor" + n, "leaveDoor", "LeaveDoor" + n)
        .WhenFinished("LeaveDoor" + n, "Rest");
  }
}

void RevealCamera::Attach(Camera& camera) {
  GameObject& object = camera.gameObject();
  if (object.GetComponent<Animator>() != nullptr) {
    return;
  }
  auto controller = std::make_shared<AnimatorController>();
  AddLayer(*controller);
  object.AddComponent<Animator>(std::shared_ptr<const AnimatorController>(controller))
      .SetEnabled(false);
}

}  // namespace liftload
