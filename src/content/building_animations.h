#pragma once

#include <glm/glm.hpp>

#include "platform/animator_controller.h"

namespace liftload {

// The motions of the building behind the menus and of the camera that looks at it.
//
// The building's animator has a "Walls" layer that fades the whole building in ("alpha1") or
// out ("alpha0"), each within a second, and one layer per elevator door, "Door1".."Door6",
// whose leaves slide open ("door<n>open") and shut ("door<n>close") on their own.
//
// The camera's animator moves between the stage view (StageSet's camera) and the title view, a
// little lower and looking along the hall, so that its side walls and doors show: "lower" goes down
// to the title view, "upper" back up. "door1".."door6" turn it from the title view to face an
// elevator's door from the aisle, and "leaveDoor" brings it from there back to the title view.
// Every move takes a second.
class BuildingAnimations {
 public:
  static constexpr glm::vec3 TITLE_CAMERA_POSITION{0.0f, 10.5f, -10.0f};
  static constexpr glm::vec3 TITLE_CAMERA_EULER{43.0f, 0.0f, 0.0f};
  static constexpr float FADE_TIME = 1.0f;  // seconds; the building hides 1.1 s after
  // Quick, so that the people stepping out of a car are seen coming through open leaves.
  static constexpr float DOOR_TIME = 0.25f;        // seconds a door takes to open or shut
  static constexpr float CAMERA_MOVE_TIME = 1.0f;  // seconds

  // Where the camera stands to face the door of elevator index 0..5.
  static glm::vec3 DoorCameraPosition(int index);
  static glm::vec3 DoorCameraEuler(int index);

  static AnimatorController BuildingController();
  static AnimatorController CameraController();
};

}  // namespace liftload
