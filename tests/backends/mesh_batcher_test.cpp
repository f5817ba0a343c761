/*
 * Builds lists of LitItem by hand, passes them to MeshBatcher::Build and checks which batches come
 * out, in what order and with which instances. Opaque items are grouped by mesh, while see-through
 * ones keep their far-to-near order and share a batch just with neighbours. An item's depth is
 * also the z of its model matrix, so the order inside a batch can be read back from the instance
 * data.
 */
#include "backends/gl/mesh_batcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

namespace liftload {
namespace {

using MeshPtr = std::shared_ptr<const Mesh>;

// Every call gives the same box under a new pointer. The tests tell meshes apart by that pointer,
// so two calls stand for two different meshes.
MeshPtr MakeMesh() {
  return std::make_shared<const Mesh>(Mesh::Box({1, 1, 1}));
}

// The frame calls an item see-through when its alpha is below 1; its box is `size` across.
LitItem Item(const MeshPtr& mesh, float depth, float alpha = 1.0f, float size = 1.0f) {
  // The second vector of the bounds has length size / 2: for size 30 each component is about 8.66
  // and the three together make 15, so the box measures 30 from corner to corner.
  LitItem item;
  item.mesh = mesh;
  item.model = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, depth});
  item.tint = {1.0f, 1.0f, 1.0f, alpha};
  item.seeThrough = alpha < 0.999f;
  item.viewDepth = depth;
  item.world = Bounds{{0.0f, 0.0f, depth}, glm::vec3(size / (2.0f * std::sqrt(3.0f)))};
  return item;
}

// Column 3 of a glm matrix holds the translation, and Item() moves along z alone, so its z is the
// item's depth.
std::vector<float> Depths(const MeshBatch& batch) {
  std::vector<float> depths;
  for (const InstanceData& instance : batch.instances) {
    depths.push_back(instance.model[3].z);
  }
  return depths;
}

TEST(MeshBatcherTest, OneInstancedBatchPerOpaqueMesh) {
  MeshPtr body = MakeMesh();
  MeshPtr head = MakeMesh();
  std::vector<LitItem> items;
  // The two meshes alternate in the input, so 300 items fit in two batches only if grouping does
  // not depend on neighbours.
  for (int i = 0; i < 150; ++i) {
    items.push_back(Item(body, static_cast<float>(i)));
    items.push_back(Item(head, static_cast<float>(i)));
  }
  std::vector<MeshBatch> batches = MeshBatcher::Build(items);
  ASSERT_EQ(batches.size(), 2u);
  for (const MeshBatch& batch : batches) {
    EXPECT_FALSE(batch.transparent);
    EXPECT_EQ(batch.instances.size(), 150u);
  }
}

TEST(MeshBatcherTest, SmallMeshesFirstAndEachBatchNearToFar) {
  MeshPtr floor = MakeMesh();
  MeshPtr character = MakeMesh();
  // The floor comes first in the input but is 30 across against 2, so it must be drawn last.
  std::vector<LitItem> items{Item(floor, 5, 1, 30.0f), Item(character, 9, 1, 2.0f),
                             Item(character, 3, 1, 2.0f), Item(character, 6, 1, 2.0f)};
  std::vector<MeshBatch> batches = MeshBatcher::Build(items);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].mesh, character);
  EXPECT_EQ(Depths(batches[0]), (std::vector<float>{3, 6, 9}));
  EXPECT_EQ(batches[1].mesh, floor);
}

TEST(MeshBatcherTest, SeeThroughItemsFollowFarToNearAndNeighboursShareABatch) {
  MeshPtr wall = MakeMesh();
  MeshPtr glass = MakeMesh();
  MeshPtr solid = MakeMesh();
  std::vector<LitItem> items{Item(glass, 2, 0.5f), Item(solid, 1), Item(wall, 8, 0.3f),
                             Item(wall, 7, 0.3f), Item(glass, 4, 0.5f)};
  std::vector<MeshBatch> batches = MeshBatcher::Build(items);
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].mesh, solid);
  EXPECT_FALSE(batches[0].transparent);
  EXPECT_EQ(batches[1].mesh, wall);
  EXPECT_TRUE(batches[1].transparent);
  EXPECT_EQ(Depths(batches[1]), (std::vector<float>{8, 7}));
  EXPECT_EQ(batches[2].mesh, glass);
  EXPECT_EQ(Depths(batches[2]), (std::vector<float>{4, 2}));
}

TEST(MeshBatcherTest, InterleavedSeeThroughMeshesKeepTheirDepthOrder) {
  MeshPtr a = MakeMesh();
  MeshPtr b = MakeMesh();
  // Putting both items of a into one batch would draw depth 7 before depth 8 and blend them in the
  // wrong order, so a must appear twice.
  std::vector<LitItem> items{Item(a, 9, 0.5f), Item(b, 8, 0.5f), Item(a, 7, 0.5f)};
  std::vector<MeshBatch> batches = MeshBatcher::Build(items);
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].mesh, a);
  EXPECT_EQ(batches[1].mesh, b);
  EXPECT_EQ(batches[2].mesh, a);
}

TEST(MeshBatcherTest, ItemsWithoutAMeshAreLeftOut) {
  std::vector<LitItem> items{Item(nullptr, 1), Item(nullptr, 2, 0.5f)};
  EXPECT_TRUE(MeshBatcher::Build(items).empty());
}

TEST(MeshBatcherTest, NormalsOfAStretchedObjectStayPerpendicularToItsFaces) {
  // A box stretched 4x along X: its sloped face normal (1,1,0) must tilt towards Y.
  glm::mat4 model = glm::scale(glm::mat4(1.0f), {4.0f, 1.0f, 1.0f});
  LitItem item;
  item.model = model;
  InstanceData instance = MeshBatcher::Instance(item);
  glm::mat3 normalMatrix(instance.normal0, instance.normal1, instance.normal2);
  glm::vec3 normal = glm::normalize(normalMatrix * glm::vec3(1.0f, 1.0f, 0.0f));
  // The tangent (-1,1,0) becomes (-4,1,0). A normal put through the inverse transpose is along
  // (0.25,1,0), and the dot product is -1 + 1 = 0; the model matrix itself would give (4,1,0) and
  // -15.
  glm::vec3 surfaceTangent = glm::vec3(model * glm::vec4(-1.0f, 1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(glm::dot(normal, surfaceTangent), 0.0f, 1e-5f);
  EXPECT_EQ(instance.model, model);
}

// The frame decides: a faint item it calls opaque is batched with the opaque ones.
TEST(MeshBatcherTest, TheFrameDecidesWhatIsSeeThrough) {
  MeshPtr mesh = MakeMesh();
  LitItem faint = Item(mesh, 1, 0.5f);
  faint.seeThrough = false;
  std::vector<MeshBatch> batches = MeshBatcher::Build({faint, Item(mesh, 2, 0.5f)});
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_FALSE(batches[0].transparent);
  EXPECT_TRUE(batches[1].transparent);
}

}  // namespace
}  // namespace liftload
