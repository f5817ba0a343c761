#include "platform/mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace liftload {
namespace {

void ExpectBox(const Bounds& bounds, glm::vec3 lo, glm::vec3 hi) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_FLOAT_EQ(bounds.min()[axis], lo[axis]) << "axis " << axis;
    EXPECT_FLOAT_EQ(bounds.max()[axis], hi[axis]) << "axis " << axis;
  }
}

// A floor put together tile by tile: the bounds grow with each tile.
TEST(MeshTest, BoundsHoldEveryAppendedPart) {
  Mesh tile = Mesh::Box({1.0f, 0.2f, 1.0f});
  Mesh floor;
  for (int x = 0; x < 3; ++x) {
    for (int z = 0; z < 4; ++z) {
      floor.Append(tile, glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, z)));
    }
  }
  ExpectBox(floor.bounds(), {-0.5f, -0.1f, -0.5f}, {2.5f, 0.1f, 3.5f});
}

// Vertices put in by hand before an append are inside the bounds too, as they always were.
TEST(MeshTest, BoundsHoldVerticesPutInByHandBeforeAnAppend) {
  Mesh mesh = Mesh::Box({1.0f, 1.0f, 1.0f});
  mesh.positions.push_back({10.0f, -4.0f, 0.0f});
  mesh.normals.push_back({0.0f, 1.0f, 0.0f});
  mesh.Append(Mesh::Box({1.0f, 1.0f, 1.0f}), glm::translate(glm::mat4(1.0f), glm::vec3(0, 3, 0)));
  ExpectBox(mesh.bounds(), {-0.5f, -4.0f, -0.5f}, {10.0f, 3.5f, 0.5f});
}

}  // namespace
}  // namespace liftload
