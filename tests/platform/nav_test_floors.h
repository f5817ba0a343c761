#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "platform/nav_mesh_source.h"

namespace liftload::nav_test {

// Across the floor, whatever the height of the mesh's surface.
inline float Across(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// The length of a walk through these corners, in order.
inline float PathLength(const std::vector<glm::vec3>& corners) {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    length += glm::distance(corners[i - 1], corners[i]);
  }
  return length;
}

// Small floors for the navigation tests, in world units, level at y = 0.

// A 10 x 6 room with a block standing from the front edge to 1.5 short of the back one, so
// that a walk from the left front corner to the right front corner goes round behind it.
struct BlockedRoom {
  static constexpr glm::vec2 MIN{0.0f, 0.0f};
  static constexpr glm::vec2 MAX{10.0f, 6.0f};
  static constexpr glm::vec2 BLOCK_MIN{4.0f, 0.0f};
  static constexpr glm::vec2 BLOCK_MAX{6.0f, 4.5f};

  static NavMeshSource Source() {
    NavMeshSource source;
    source.AddRectangle(MIN, MAX);
    glm::vec3 lo{BLOCK_MIN.x, 0.0f, BLOCK_MIN.y};
    glm::vec3 hi{BLOCK_MAX.x, 1.0f, BLOCK_MAX.y};
    source.AddObstacle(Bounds::FromMinMax(lo, hi));
    return source;
  }
  static bool InBlock(const glm::vec3& p) {
    return p.x > BLOCK_MIN.x && p.x < BLOCK_MAX.x && p.z > BLOCK_MIN.y && p.z < BLOCK_MAX.y;
  }
};

// Two 8 x 8 rooms, one behind the other, with a wall 1 thick between them (z from 8 to 9) and
// a doorway through it 1.2 wide at x = 4.
struct TwoRooms {
  static constexpr float WALL_FRONT = 8.0f;
  static constexpr float WALL_BACK = 9.0f;
  static constexpr float DOOR_LEFT = 3.4f;
  static constexpr float DOOR_RIGHT = 4.6f;

  static NavMeshSource Source() {
    NavMeshSource source;
    source.AddRectangle({0.0f, 0.0f}, {8.0f, WALL_FRONT});
    source.AddRectangle({DOOR_LEFT, WALL_FRONT}, {DOOR_RIGHT, WALL_BACK});
    source.AddRectangle({0.0f, WALL_BACK}, {8.0f, 17.0f});
    return source;
  }
  // Across the floor from the point to the nearest piece of wall; 0 inside it.
  static float DistanceToWall(const glm::vec3& p) {
    auto toBox = [&](float left, float right) {
      float dx = std::max({left - p.x, 0.0f, p.x - right});
      float dz = std::max({WALL_FRONT - p.z, 0.0f, p.z - WALL_BACK});
      return std::sqrt(dx * dx + dz * dz);
    };
    return std::min(toBox(-1.0f, DOOR_LEFT), toBox(DOOR_RIGHT, 9.0f));
  }
};

}  // namespace liftload::nav_test
