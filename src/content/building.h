#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "demo/demo_controller.h"
#include "platform/ref.h"
#include "stage/character_generator.h"

namespace liftload {

class GameObject;
class MeshRenderer;
class NavCrowd;
class Scene;

// The building behind the title and stage select screens, where small people come in, queue
// and ride away: a tiled lobby at the front (z from -5 to 0) with three entrances in its front
// wall at z = -5, and behind it the elevator hall, a carpeted aisle (x from -4.5 to 4.5, z from
// 0 to 11.6) with three elevator doors in each side wall. Static here; it stands on the stage's
// floor, where the stage's elevators are hidden while it shows.
//
// Every renderer has its own tint with alpha 1, so that the building can fade in and out as a
// whole. Doors are named "Door1".."Door6" (elevator index + 1, as the door animations count),
// each with the sliding leaves "LeafLeft" and "LeafRight".
class Building {
 public:
  static constexpr int DOOR_COUNT = 6;
  static constexpr int ENTRANCE_COUNT = 3;

  // Where a person stands to step into elevator i (left and right wall, front to back), and the
  // entrances in the order of the characters' spawn points: the game's own tables, which the
  // building is laid out around.
  static constexpr const std::array<glm::vec3, DOOR_COUNT>& ELEVATOR_POINTS =
      DemoController::elevatorPoints;
  static constexpr const std::array<glm::vec3, ENTRANCE_COUNT>& ENTRANCE_POINTS =
      CharacterGenerator::spawnPoints;

  struct Built {
    Ref<GameObject> root;  // "Building"
    // The floor pieces people may walk on (lobby, aisle, door sills, entrance sills), for the
    // navigation mesh; each has a mesh renderer whose mesh lies in the plane y = 0 of its object.
    std::vector<Ref<GameObject>> walkableFloors;
    std::array<Ref<GameObject>, DOOR_COUNT> doors;  // in elevator index order
    std::array<Ref<GameObject>, ENTRANCE_COUNT> entrances;
    std::vector<Ref<MeshRenderer>> walls;  // walls and shafts, the parts that hide people
    // "Navigation": the crowd every walker of the building joins, on the navigation mesh built
    // from the walkable floors.
    Ref<NavCrowd> navigation;
  };

  static Built Build(Scene& scene);

  // Where a sliding leaf of a door stands in its door's frame, shut or drawn into the wall;
  // side -1 is "LeafLeft", +1 "LeafRight".
  static glm::vec3 LeafPosition(float side, bool open);
};

}  // namespace liftload
