/*
 * Checks which ground a built mesh covers and which paths it finds, mostly without an engine. A
 * test fills a source with rectangles, obstacles, raw triangles or the meshes of floor objects,
 * builds the mesh and then asks it for points and paths. The walkable area is the floor shrunk by
 * an agent's radius, here 0.3, and most expected numbers follow from that. Tolerances of 0.11
 * allow for edges that do not fall exactly where the source puts them.
 */
#include "platform/nav_mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "backends/headless/headless_device.h"
#include "nav_test_floors.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"

namespace liftload {
namespace {

using nav_test::Across;
using nav_test::BlockedRoom;
using nav_test::PathLength;
using nav_test::TwoRooms;

TEST(NavMeshTest, AgentsKeepTheirRadiusFromTheFloorsEdges) {
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(BlockedRoom::Source());
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->Contains({2.0f, 0.0f, 3.0f}));
  // Just inside the 0.3 border on both axes, while the 0.1 below falls within it.
  EXPECT_TRUE(mesh->Contains({0.4f, 0.0f, 0.4f}));
  EXPECT_FALSE(mesh->Contains({0.1f, 0.0f, 3.0f})) << "within an agent's radius of the edge";
  EXPECT_FALSE(mesh->Contains({5.0f, 0.0f, 2.0f})) << "inside the block";
  // The block's side is at x = 4, so its border reaches out to 3.7 and 3.85 lies within it.
  EXPECT_FALSE(mesh->Contains({3.85f, 0.0f, 2.0f})) << "within an agent's radius of the block";
  EXPECT_FALSE(mesh->Contains({2.0f, 1.0f, 3.0f})) << "above the floor";
}

TEST(NavMeshTest, NearestPointOfAFarPointIsOnTheNearestEdge) {
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(BlockedRoom::Source());
  ASSERT_NE(mesh, nullptr);
  const float inset = NAV_AGENT_RADIUS;
  // The right edge is at 10, so the nearest walkable x is 9.7. z = 3 is already within the floor
  // and stays.
  glm::vec3 nearest = mesh->NearestPoint({40.0f, 3.0f, 3.0f});
  EXPECT_NEAR(nearest.x, 10.0f - inset, 0.11f);
  EXPECT_NEAR(nearest.z, 3.0f, 0.11f);
  EXPECT_NEAR(nearest.y, 0.0f, NAV_MESH_CELL_HEIGHT * 1.5f);
  EXPECT_TRUE(mesh->Contains(nearest));
  // The way out at the back, 4.5 + 0.3 = 4.8, is 0.8 away, while the sides at 3.7 and 6.3 are 1.3
  // away, so the back wins.
  glm::vec3 insideBlock = mesh->NearestPoint({5.0f, 0.0f, 4.0f});
  EXPECT_NEAR(insideBlock.z, BlockedRoom::BLOCK_MAX.y + inset, 0.11f);
}

TEST(NavMeshTest, PathGoesRoundTheBlock) {
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(BlockedRoom::Source());
  ASSERT_NE(mesh, nullptr);
  // The shortest way is about 4.66 to the corner at (3.7, 4.8), 2.6 along the back of the block
  // and 4.66 down again, 11.9 in all. The straight line through the block would be 8.
  std::vector<glm::vec3> path = mesh->FindPath({1.0f, 0.0f, 1.0f}, {9.0f, 0.0f, 1.0f});
  // A straight path has just its two ends, so a detour needs at least one corner between them.
  ASSERT_GE(path.size(), 3u);
  EXPECT_LT(Across(path.front(), {1.0f, 0.0f, 1.0f}), 0.01f);
  EXPECT_LT(Across(path.back(), {9.0f, 0.0f, 1.0f}), 0.01f);
  EXPECT_NEAR(path.back().y, 0.0f, NAV_MESH_CELL_HEIGHT * 1.5f);
  // Up to the gap behind the block (z from 4.8 to 5.7 for an agent), along it and down again.
  EXPECT_GT(PathLength(path), 11.5f);
  for (const glm::vec3& corner : path) {
    EXPECT_FALSE(BlockedRoom::InBlock(corner)) << corner.x << ", " << corner.z;
  }
}

TEST(NavMeshTest, PathToAnotherIslandEndsAtTheNearestReachablePoint) {
  NavMeshSource source;
  source.AddRectangle({0.0f, 0.0f}, {4.0f, 4.0f});
  source.AddRectangle({6.0f, 0.0f}, {10.0f, 4.0f});
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(source);
  ASSERT_NE(mesh, nullptr);
  // The gap from x = 4 to 6 cannot be crossed, so the path ends at 4 - 0.3 = 3.7, level with the
  // goal. It is cut short and not empty.
  std::vector<glm::vec3> path = mesh->FindPath({1.0f, 0.0f, 2.0f}, {8.0f, 0.0f, 2.0f});
  ASSERT_FALSE(path.empty());
  EXPECT_NEAR(path.back().x, 4.0f - NAV_AGENT_RADIUS, 0.11f);
  EXPECT_NEAR(path.back().z, 2.0f, 0.11f);
}

TEST(NavMeshTest, DoorwayNarrowerThanAnAgentIsClosed) {
  NavMeshSource source = TwoRooms::Source();
  std::unique_ptr<NavMesh> open = NavMesh::Build(source);
  ASSERT_NE(open, nullptr);
  // The doorway is 1.2 wide, which leaves 1.2 - 2 x 0.3 = 0.6 for an agent's centre to pass
  // through.
  EXPECT_LT(Across(open->FindPath({4, 0, 2}, {4, 0, 15}).back(), {4, 0, 15}), 0.01f);

  NavMeshSource narrow;
  narrow.AddRectangle({0.0f, 0.0f}, {8.0f, 8.0f});
  narrow.AddRectangle({3.8f, 8.0f}, {4.2f, 9.0f});  // 0.4 wide, narrower than 2 x 0.3
  narrow.AddRectangle({0.0f, 9.0f}, {8.0f, 17.0f});
  std::unique_ptr<NavMesh> closed = NavMesh::Build(narrow);
  ASSERT_NE(closed, nullptr);
  // Same start and goal as before, but now the path has to end inside the front room.
  EXPECT_LT(closed->FindPath({4, 0, 2}, {4, 0, 15}).back().z, TwoRooms::WALL_FRONT);
}

TEST(NavMeshTest, NothingToWalkOnBuildsNoMesh) {
  EXPECT_EQ(NavMesh::Build(NavMeshSource{}), nullptr);
  NavMeshSource strip;
  // 0.4 less 0.3 from either side leaves nothing to stand on, and the result is null rather than
  // an empty mesh.
  strip.AddRectangle({0.0f, 0.0f}, {0.4f, 10.0f});  // narrower than an agent
  EXPECT_EQ(NavMesh::Build(strip), nullptr);
  NavMeshSource steep;  // a wall, not a floor
  steep.vertices = {{0, 0, 0}, {0, 5, 0}, {5, 5, 0}, {5, 0, 0}};
  steep.indices = {0, 1, 2, 0, 2, 3};
  EXPECT_EQ(NavMesh::Build(steep), nullptr);
}

// Floor objects as the scene set-up makes them: a plane mesh on a placed (here also turned over
// and mirrored) object; the mesh covers the floor where the object puts it in the world.
TEST(NavMeshTest, FloorObjectsGiveTheirMeshesWhereTheyStand) {
  HeadlessDevice device;
  Engine engine{device};
  auto plane = std::make_shared<const Mesh>(Mesh::Plane({4.0f, 2.0f}));
  GameObject& parent = engine.scene().CreateObject("Floors");
  // Moves both floors, so the checks also show that a parent's placement is counted. Upright then
  // covers x from 8 to 12 and z from -1 to 1.
  parent.transform().localPosition = {10.0f, 0.5f, 0.0f};
  GameObject& upright = engine.scene().CreateObject("Upright", &parent);
  upright.AddComponent<MeshRenderer>(plane);
  GameObject& flipped = engine.scene().CreateObject("Flipped", &parent);
  flipped.transform().localPosition = {0.0f, 0.0f, 4.0f};
  // The quarter turn swaps the sides: flipped covers x from 9 to 11 and z from 2 to 6 around (10,
  // 4). That is why (10, 5.5) is on it and (11.5, 4) is not.
  flipped.transform().localRotation = QuatFromEuler({180.0f, 90.0f, 0.0f});
  flipped.transform().localScale = {-1.0f, 1.0f, 1.0f};
  flipped.AddComponent<MeshRenderer>(plane);
  GameObject& bare = engine.scene().CreateObject("NoRenderer", &parent);

  // The object without a renderer and the null pointer are passed over and add no triangles, as
  // the count below shows.
  NavMeshSource source = NavMeshSource::FromFloors({&upright, &flipped, &bare, nullptr});
  EXPECT_EQ(source.triangleCount(), 2 * plane->triangleCount());
  std::unique_ptr<NavMesh> mesh = NavMesh::Build(source);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->Contains({10.0f, 0.5f, 0.0f}));
  EXPECT_TRUE(mesh->Contains({11.5f, 0.5f, 0.0f})) << "4 wide along x";
  EXPECT_TRUE(mesh->Contains({10.0f, 0.5f, 5.5f})) << "turned: 4 deep along z";
  EXPECT_FALSE(mesh->Contains({11.5f, 0.5f, 4.0f}));
}

}  // namespace
}  // namespace liftload
