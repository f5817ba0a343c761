// The settled layer must not change the picture: frames drawn from it are compared with the
// same frames drawn in full, in a real window (skipped where none can be opened), with each
// frame cache (the plain one keeps no layer, and must look the same all the same). A shadow
// blended into the layer may round its last bit the other way than one blended in the window;
// nothing else may differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/gl/gl_renderer.h"
#include "backends/gl/settled_layer.h"
#include "backends/sdl/sdl_device.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/temp_dir.h"
#include "png_reader.h"
#include "test_window.h"

namespace liftload {
namespace {

// A floor, a wall and a see-through pane that stand still, and a walker with a shadow blob who
// passes behind the wall, so that the depth copied back from the layer decides what hides him.
class SettledLayerPictureTest : public ::testing::TestWithParam<FrameCacheKind> {
 protected:
  void SetUp() override {
    window_ = std::make_unique<testing::TestWindow>(180, 320);
    if (window_->device() == nullptr) {
      FAIL() << "no window here: " << window_->whyNot();
    }
    window_->UseFrameCache(GetParam());
    engine_ = std::make_unique<Engine>(*window_->device());
    Scene& scene = engine_->scene();
    testing::AddMainCamera(scene, {0.0f, 4.0f, -8.0f}, {0.0f, 0.5f, 0.0f});
    Add("Floor", Mesh::Box({8.0f, 0.2f, 8.0f}), {0.0f, -0.1f, 0.0f}, {0.8f, 0.8f, 0.7f, 1.0f});
    wall_ = &Add("Wall", Mesh::Box({2.0f, 2.0f, 0.3f}), {0.0f, 1.0f, 0.0f}, {0.9f, 0.5f, 0.3f, 1});
    Add("Pane", Mesh::Box({3.0f, 1.0f, 0.1f}), {0.5f, 0.8f, -2.5f}, {0.6f, 0.8f, 1.0f, 0.4f});
    walker_ = &Add("Walker", Mesh::Capsule(0.3f, 1.4f, 10, 6), {-2.5f, 0.7f, 1.0f},
                   {0.2f, 0.7f, 0.3f, 1.0f});
    walker_->GetComponent<MeshRenderer>()->castsShadowBlob = true;
  }

  void TearDown() override {
    engine_.reset();
    window_.reset();
  }

  GameObject& Add(const char* name, Mesh mesh, glm::vec3 position, glm::vec4 color) {
    return testing::AddMeshObject(engine_->scene(), nullptr, name, std::move(mesh), position,
                                  color);
  }

  GlRenderer& renderer() { return window_->device()->renderer(); }

  void Steps(int frames, glm::vec3 walkerStep) {
    for (int frame = 0; frame < frames; ++frame) {
      walker_->transform().localPosition += walkerStep;
      ASSERT_TRUE(engine_->Step());
    }
  }

  bool cached() const { return GetParam() == FrameCacheKind::Software; }

  testing::PngImage Shot(bool useLayer) {
    return window_->PictureWith(&RenderPolicy::settledLayer, useLayer,
                                dir_.File(useLayer ? "layer.png" : "full.png"));
  }

  // The picture from the layer, then the same frame drawn in full.
  void ExpectSamePicture(const char* when) {
    testing::PngImage layered = Shot(true);
    int settled = renderer().settledObjects();
    testing::PngImage full = Shot(false);
    ASSERT_FALSE(layered.empty());
    if (cached()) {
      EXPECT_GT(settled, 0) << when << ": the still objects come from the layer";
    } else {
      EXPECT_EQ(settled, 0) << when << ": the plain path keeps no layer";
    }
    ASSERT_EQ(layered.rgba.size(), full.rgba.size());
    EXPECT_LE(layered.DifferenceFrom(full).amount, 1) << when << ": the pictures differ";
  }

  std::unique_ptr<testing::TestWindow> window_;
  std::unique_ptr<Engine> engine_;
  testing::TempDir dir_;
  GameObject* wall_ = nullptr;
  GameObject* walker_ = nullptr;
};

TEST_P(SettledLayerPictureTest, AWalkerBehindStillThingsLooksAsIfAllWereDrawn) {
  Steps(20, {0.25f, 0.0f, 0.0f});
  ExpectSamePicture("walking behind the wall");
  EXPECT_LT(renderer().settledObjects(), 4) << "the walker is drawn on top every frame";
}

TEST_P(SettledLayerPictureTest, AWalkerWhoStopsJoinsTheStillPicture) {
  Steps(10, {0.25f, 0.0f, 0.0f});
  Steps(SettledLayer::REFRESH_FRAMES + SettledLayer::SETTLE_FRAMES + 2, glm::vec3(0.0f));
  ExpectSamePicture("everyone still");
}

TEST_P(SettledLayerPictureTest, AStillThingThatMovesIsDrawnWhereItIsNow) {
  Steps(10, glm::vec3(0.0f));
  wall_->transform().localPosition.x += 1.5f;
  Steps(1, glm::vec3(0.0f));
  ExpectSamePicture("the wall moved");
  wall_->GetComponent<MeshRenderer>()->color = {0.2f, 0.2f, 0.9f, 1.0f};
  Steps(1, glm::vec3(0.0f));
  ExpectSamePicture("the wall was painted");
}

INSTANTIATE_TEST_SUITE_P(FrameCaches, SettledLayerPictureTest,
                         ::testing::ValuesIn(testing::FRAME_CACHES),
                         [](const auto& info) { return testing::FrameCacheName(info.param); });

}  // namespace
}  // namespace liftload
