#include "content/building.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "backends/headless/headless_device.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_crowd.h"
#include "platform/nav_defaults.h"
#include "platform/nav_mesh.h"
#include "platform/transform.h"

namespace liftload {
namespace {

constexpr float AGENT_RADIUS = 0.3f;  // people of the building walk with this radius

class BuildingTest : public ::testing::Test {
 protected:
  bool Walkable(const glm::vec2& point) const {
    for (const Ref<GameObject>& floor : built.walkableFloors) {
      Bounds b = floor->GetComponent<MeshRenderer>()->bounds();
      if (point.x >= b.min().x && point.x <= b.max().x && point.y >= b.min().z &&
          point.y <= b.max().z) {
        return true;
      }
    }
    return false;
  }

  // The whole circle a walking person takes up fits on the walkable floors.
  bool Room(const glm::vec3& at) const {
    for (const glm::vec2& offset :
         {glm::vec2(0.0f), glm::vec2(AGENT_RADIUS, 0.0f), glm::vec2(-AGENT_RADIUS, 0.0f),
          glm::vec2(0.0f, AGENT_RADIUS), glm::vec2(0.0f, -AGENT_RADIUS)}) {
      if (!Walkable(glm::vec2(at.x, at.z) + offset)) {
        return false;
      }
    }
    return true;
  }

  // Whether a person walking straight from a to b brushes any wall. The shafts behind the
  // doors do not count: stepping into one is boarding.
  bool Blocked(const glm::vec3& a, const glm::vec3& b) const {
    for (const Ref<MeshRenderer>& wall : built.walls) {
      if (wall->gameObject().name().rfind("Shaft", 0) == 0) {
        continue;
      }
      Bounds box = wall->bounds();
      box.extents += glm::vec3(AGENT_RADIUS * 0.9f, 0.0f, AGENT_RADIUS * 0.9f);
      for (int i = 0; i <= 40; ++i) {
        glm::vec3 p = glm::mix(a, b, static_cast<float>(i) / 40.0f) + glm::vec3(0, 0.5f, 0);
        if (box.Contains(p)) {
          return true;
        }
      }
    }
    return false;
  }

  // The least distance across the floor between a straight walk from a to b and any wall that
  // stands on the floor (the shafts behind the doors aside, as above).
  float Clearance(const glm::vec3& a, const glm::vec3& b) const {
    float least = 1e9f;
    for (const Ref<MeshRenderer>& wall : built.walls) {
      Bounds box = wall->bounds();
      if (wall->gameObject().name().rfind("Shaft", 0) == 0 || box.min().y > 0.5f) {
        continue;
      }
      for (int i = 0; i <= 40; ++i) {
        glm::vec3 p = glm::mix(a, b, static_cast<float>(i) / 40.0f);
        glm::vec3 outside = glm::max(glm::abs(p - box.center) - box.extents, glm::vec3(0.0f));
        least = std::min(least, glm::length(glm::vec2(outside.x, outside.z)));
      }
    }
    return least;
  }

  HeadlessDevice device;
  Engine engine{device};
  Building::Built built = Building::Build(engine.scene());
};

TEST_F(BuildingTest, SixDoorsStandAtTheElevatorPointsFacingTheAisle) {
  for (int i = 0; i < Building::DOOR_COUNT; ++i) {
    const GameObject& door = *built.doors[static_cast<size_t>(i)];
    const glm::vec3& point = Building::ELEVATOR_POINTS[static_cast<size_t>(i)];
    EXPECT_EQ(door.name(), fmt::format("Door{}", i + 1));
    EXPECT_LT(glm::distance(door.transform().position(), point), 1e-4f);
    EXPECT_LT(door.transform().forward().x * point.x, -0.99f * std::abs(point.x))
        << door.name() << " opens towards the middle of the hall";
    EXPECT_NE(door.Find("LeafLeft"), nullptr);
    EXPECT_NE(door.Find("LeafRight"), nullptr);
  }
}

TEST_F(BuildingTest, ThreeEntrancesOpenTheFrontWallAtTheSpawnPoints) {
  for (int i = 0; i < Building::ENTRANCE_COUNT; ++i) {
    const glm::vec3 at = built.entrances[static_cast<size_t>(i)]->transform().position();
    EXPECT_LT(glm::distance(at, Building::ENTRANCE_POINTS[static_cast<size_t>(i)]), 1e-4f);
    EXPECT_FLOAT_EQ(at.z, -5.0f);
    EXPECT_FALSE(Blocked(at + glm::vec3(0, 0, -0.8f), at + glm::vec3(0, 0, 1.0f)))
        << "entrance " << i << " lets people through";
  }
}

TEST_F(BuildingTest, PeopleCanWalkEverywhereTheyAreSent) {
  std::vector<glm::vec3> spots(Building::ELEVATOR_POINTS.begin(), Building::ELEVATOR_POINTS.end());
  spots.insert(spots.end(), Building::ENTRANCE_POINTS.begin(), Building::ENTRANCE_POINTS.end());
  // Corners of the queue in the aisle and of the waiting area in the lobby.
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {0.0f, 11.0f}) {
      spots.emplace_back(x, 0.0f, z);
    }
  }
  for (float x : {-2.5f, 2.5f}) {
    for (float z : {-2.5f, 0.0f}) {
      spots.emplace_back(x, 0.0f, z);
    }
  }
  for (const glm::vec3& spot : spots) {
    EXPECT_TRUE(Room(spot)) << fmt::format("({}, {})", spot.x, spot.z);
  }
  for (const glm::vec3& door : Building::ELEVATOR_POINTS) {
    glm::vec3 aisle{door.x * 0.2f, 0.0f, door.z};
    EXPECT_FALSE(Blocked(aisle, door)) << fmt::format("door at ({}, {})", door.x, door.z);
  }
}

// The navigation mesh of the walkable floors takes a person from every entrance to every
// elevator door and back, round the hall's corner, and keeps them clear of the walls.
TEST_F(BuildingTest, TheNavigationMeshLeadsFromEveryEntranceToEveryElevator) {
  ASSERT_TRUE(built.navigation);
  const NavMesh* mesh = built.navigation->navMesh();
  ASSERT_NE(mesh, nullptr);
  auto across = [](const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
  };
  for (const glm::vec3& entrance : Building::ENTRANCE_POINTS) {
    for (const glm::vec3& door : Building::ELEVATOR_POINTS) {
      std::vector<glm::vec3> path = mesh->FindPath(entrance, door);
      ASSERT_GE(path.size(), 2u);
      EXPECT_LT(across(path.front(), entrance), 0.05f)
          << fmt::format("({}, {})", entrance.x, entrance.z);
      EXPECT_LT(across(path.back(), door), 0.05f) << fmt::format("({}, {})", door.x, door.z);
      for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_GT(Clearance(path[i - 1], path[i]), AGENT_RADIUS - NAV_MESH_CELL_SIZE)
            << fmt::format("({}, {}) to ({}, {})", entrance.x, entrance.z, door.x, door.z);
      }
    }
  }
  EXPECT_FALSE(mesh->Contains({0.0f, 0.0f, 13.0f})) << "behind the hall's back wall";
  EXPECT_FALSE(mesh->Contains({0.0f, 0.0f, -7.0f})) << "outside the front wall";
}

TEST_F(BuildingTest, EveryPartCanFadeAndNoneCatchesTaps) {
  const std::vector<MeshRenderer*> renderers =
      built.root->GetComponentsInChildren<MeshRenderer>(true);
  ASSERT_FALSE(built.walls.empty());
  for (const Ref<MeshRenderer>& wall : built.walls) {
    EXPECT_NE(std::find(renderers.begin(), renderers.end(), wall.get()), renderers.end());
  }
  for (const MeshRenderer* renderer : renderers) {
    EXPECT_FLOAT_EQ(renderer->color.a, 1.0f) << renderer->gameObject().Path();
  }
  EXPECT_TRUE(built.root->GetComponentsInChildren<BoxCollider>(true).empty())
      << "taps and drags go to the stage's floor";
}

}  // namespace
}  // namespace liftload
