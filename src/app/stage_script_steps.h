#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace liftload {

class Character;
class Elevator;
class Engine;
class ScriptRunner;
class StageController;

// The automation steps of a stage, played through the same pointer events as a player's
// finger, at the screen points the main camera projects the characters and elevators to:
//
//   tap-character I                   tap character I (creation order, from 0)
//   tap-elevator J                    tap elevator J (0 to 5)
//   drag-character I J [SECONDS]      drag character I onto elevator J
//   drag-character I elevator J [SECONDS]
//   drag-character I floor [SECONDS]  drag character I onto the floor, off every elevator
//   solve [SECONDS]                   drag every character into its answer elevator
//   solve-by-keys                     Tab to each character, press the number its answer
//                                     elevator shows
//   expect-coins N                    the player record holds N coins
//   expect-stage N                    the stage controller's current stage is N
//
// A character still walking to its place is waited for (up to READY_TIMEOUT seconds of game
// time) before it is touched. The state dump gains the stage's sections (StageStateDump).
class StageScriptSteps {
 public:
  static constexpr float READY_TIMEOUT = 5.0f;

  // Adds the steps to the runner and the sections to its state dump.
  static void Register(ScriptRunner& runner);

  // The stage controller of the scene, or nullptr.
  static StageController* FindStageController(Engine& engine);
  // Where the main camera shows a world point, or nothing when it lies off the screen.
  static std::optional<glm::vec2> ScreenPointOf(Engine& engine, const glm::vec3& world);
  // A screen point that a press would hit the character at (the real raycasts decide), or
  // nothing when no part of it can be touched.
  static std::optional<glm::vec2> CharacterTouchPoint(Engine& engine, const Character& character);
  // A screen point that a tap would hit the elevator at.
  static std::optional<glm::vec2> ElevatorTouchPoint(Engine& engine, const Elevator& elevator);
  // The screen point over the floor at the middle of the elevator's area: dropping a dragged
  // character there boards it.
  static std::optional<glm::vec2> ElevatorDropPoint(Engine& engine, const Elevator& elevator);
  // A floor point in front of the character's own place, clear of every elevator.
  static std::optional<glm::vec2> FloorDropPoint(Engine& engine, const Character& character);
};

}  // namespace liftload
