#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/ref.h"

namespace liftload {

class Camera;
class GameObject;
class Scene;

// The stage the puzzle is played on, seen in portrait by the main camera: a tiled floor that
// drags slide over, six elevator cabs across the upper half (a front row and a back row of
// three) with the characters' rows below them and the three spawn points at the bottom, and
// the lobby's far wall filling the top.
//
// Each elevator object, named "Elevator0".."Elevator5", is tagged and layered "Elevator" and
// carries a box collider over its cab floor, on the object that takes the Elevator component.
// Its position is the back row of riders: the riders' rows run from there towards the camera
// (-Z). Its first mesh renderer, the mat on the cab floor, measures the riders' area: the mat is
// 2.7 x 2.8, so the area is 4.5 wide and 1.8 deep, room for two rows of four of the widest
// people. The elevators are left active; the game hides the ones a stage does not use.
class StageSet {
 public:
  static constexpr int ELEVATOR_COUNT = 6;

  // Index order fills the view evenly for any count: 2 elevators stand left and right in the
  // front row, 3 make a triangle, 4 a full front row with one behind, 6 both rows.
  static constexpr std::array<glm::vec3, ELEVATOR_COUNT> ELEVATOR_POSITIONS = {{
      {-3.6f, 0.0f, 4.0f},
      {3.6f, 0.0f, 4.0f},
      {0.0f, 0.0f, 9.8f},
      {0.0f, 0.0f, 4.0f},
      {-3.6f, 0.0f, 9.8f},
      {3.6f, 0.0f, 9.8f},
  }};
  static constexpr glm::vec2 RIDER_MAT{2.7f, 2.8f};  // x and z size of the measuring mat

  // Steep and narrow, so that the elevators and the rows of people fill the screen from under
  // the stage title to the spawn points at the bottom: the width of three cabs side by side
  // sets the scale, and the steep view spreads the riders' rows apart on the screen. The far
  // elevators stay within the 25 units a drag's ray reaches.
  static constexpr glm::vec3 CAMERA_POSITION{0.0f, 17.5f, -5.0f};
  static constexpr glm::vec3 CAMERA_EULER{64.0f, 0.0f, 0.0f};  // looking down at the stage
  static constexpr float CAMERA_FIELD_OF_VIEW = 61.0f;

  struct Built {
    Ref<GameObject> floor;
    std::array<Ref<GameObject>, ELEVATOR_COUNT> elevators;  // in index order
    Ref<Camera> mainCamera;
    Ref<GameObject> backdrop;
  };

  static Built Build(Scene& scene);
};

}  // namespace liftload
