/*
 * Builds two animator controllers, one for the building and one for the camera that looks at it,
 * as tables of states, clips and named triggers. Small helpers make the clips from fixed start and
 * end poses, and the two builders wire them into states. Door poses come from the building's own
 * layout tables, so moving a door there moves both its leaves and the camera's view of it. Nothing
 * here runs the animation or keeps state between calls.
 */
#include "content/building_animations.h"

#include <fmt/format.h>

#include <string>

#include "content/building.h"
#include "content/stage_set.h"

namespace liftload {

namespace {

constexpr float DOOR_CAMERA_DISTANCE = 4.5f;  // from the door to the middle of the aisle
constexpr float DOOR_CAMERA_HEIGHT = 1.4f;    // eye height: a person stepping out is seen whole
constexpr float DOOR_CAMERA_PITCH = 25.0f;    // degrees, looking down at who comes out

// A clip without tracks, for states that only hold a place until the next trigger.
AnimationClip Still(const std::string& name) {
  return AnimationClip(name);
}

// Both tracks end at the same time, so the camera stops moving and turning together.
AnimationClip CameraMove(const std::string& name, const glm::vec3& fromPosition,
                         const glm::vec3& fromEuler, const glm::vec3& toPosition,
                         const glm::vec3& toEuler) {
  const float t = BuildingAnimations::CAMERA_MOVE_TIME;
  return AnimationClip(name)
      .Position("", {{0.0f, fromPosition}, {t, toPosition}}, Ease::Smooth)
      .Rotation("", {{0.0f, fromEuler}, {t, toEuler}}, Ease::Smooth);
}

// The leaf paths must match the names of the building's objects: index 2 opening gives the clip
// "door3open", which moves "Doors/Door3/LeafLeft" and "Doors/Door3/LeafRight". Keys start from the
// full shut or drawn pose, not from where a leaf happens to be.
AnimationClip DoorMove(int index, bool open) {
  const std::string door = fmt::format("Doors/Door{}", index + 1);
  AnimationClip clip(fmt::format("door{}{}", index + 1, open ? "open" : "close"));
  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 shut = Building::LeafPosition(side, false);
    glm::vec3 drawn = Building::LeafPosition(side, true);
    clip.Position(
        door + (side < 0.0f ? "/LeafLeft" : "/LeafRight"),
        {{0.0f, open ? shut : drawn}, {BuildingAnimations::DOOR_TIME, open ? drawn : shut}},
        Ease::Smooth);
  }
  return clip;
}

}  // namespace

// Steps from the door towards the aisle, against the sign of its x: a door point at x = -4.5 gives
// a camera at x = 0, and so does one at 4.5. The index must be 0 to 5, since the lookup does not
// check it.
glm::vec3 BuildingAnimations::DoorCameraPosition(int index) {
  const glm::vec3& door = Building::ELEVATOR_POINTS[static_cast<size_t>(index)];
  float side = door.x < 0.0f ? -1.0f : 1.0f;
  return {door.x - side * DOOR_CAMERA_DISTANCE, DOOR_CAMERA_HEIGHT, door.z};
}

glm::vec3 BuildingAnimations::DoorCameraEuler(int index) {
  const glm::vec3& door = Building::ELEVATOR_POINTS[static_cast<size_t>(index)];
  return {DOOR_CAMERA_PITCH, door.x < 0.0f ? -90.0f : 90.0f, 0.0f};
}

AnimatorController BuildingAnimations::BuildingController() {
  AnimatorController controller;
  // The fades leave the walls alone once they are done, so a resting building costs nothing.
  controller.Layer("Walls")
      .State("Shown", Still("shown"))
      .State("FadingIn", AnimationClip("alpha1").TreeAlpha("", {{0.0f, 0.0f}, {FADE_TIME, 1.0f}}))
      .State("FadingOut", AnimationClip("alpha0").TreeAlpha("", {{0.0f, 1.0f}, {FADE_TIME, 0.0f}}))
      .State("Faded", Still("faded"))
      .FromAnyState("alpha1", "FadingIn")
      .FromAnyState("alpha0", "FadingOut")
      .WhenFinished("FadingIn", "Shown")
      .WhenFinished("FadingOut", "Faded");
  // A layer for each door lets several doors move at once, while opening and closing the same door
  // replace each other.
  for (int i = 0; i < Building::DOOR_COUNT; ++i) {
    const int n = i + 1;
    controller.Layer(fmt::format("Door{}", n))
        .State("Closed", Still("closed"))
        .State("Opening", DoorMove(i, true))
        .State("Open", Still("open"))
        .State("Closing", DoorMove(i, false))
        .FromAnyState(fmt::format("door{}open", n), "Opening")
        .FromAnyState(fmt::format("door{}close", n), "Closing")
        .WhenFinished("Opening", "Open")
        .WhenFinished("Closing", "Closed");
  }
  return controller;
}

AnimatorController BuildingAnimations::CameraController() {
  const glm::vec3 stagePosition = StageSet::CAMERA_POSITION;
  const glm::vec3 stageEuler = StageSet::CAMERA_EULER;
  AnimatorController controller;
  controller.State("Idle", Still("idle"))
      .State("Lower", CameraMove("lower", stagePosition, stageEuler, TITLE_CAMERA_POSITION,
                                 TITLE_CAMERA_EULER))
      .State("Upper", CameraMove("upper", TITLE_CAMERA_POSITION, TITLE_CAMERA_EULER, stagePosition,
                                 stageEuler))
      .FromAnyState("lower", "Lower")
      .FromAnyState("upper", "Upper");
  // Door moves start at the title view, so their triggers belong there. "leaveDoor" is one trigger
  // for six doors: the current "Door" state picks which way back is played, starting from that
  // door's view.
  for (int i = 0; i < Building::DOOR_COUNT; ++i) {
    const int n = i + 1;
    controller
        .State(fmt::format("Door{}", n),
               CameraMove(fmt::format("door{}", n), TITLE_CAMERA_POSITION, TITLE_CAMERA_EULER,
                          DoorCameraPosition(i), DoorCameraEuler(i)))
        .State(fmt::format("LeaveDoor{}", n),
               CameraMove("leaveDoor", DoorCameraPosition(i), DoorCameraEuler(i),
                          TITLE_CAMERA_POSITION, TITLE_CAMERA_EULER))
        .FromAnyState(fmt::format("door{}", n), fmt::format("Door{}", n))
        .Transition(fmt::format("Door{}", n), "leaveDoor", fmt::format("LeaveDoor{}", n));
  }
  return controller;
}

}  // namespace liftload
