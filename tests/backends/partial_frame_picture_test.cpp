// Where the window keeps the last frame, a frame is drawn again only where it changed. That must
// not change the picture: after frames drawn so, the next one is compared with the same frame
// drawn whole, in a real window (skipped where none can be opened, or where it does not keep
// its frames), with each frame cache (the plain one draws every frame whole, and must look the
// same all the same). The settled layer may round a blended shadow's last bit the other way;
// nothing else may differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "backends/gl/gl_renderer.h"
#include "backends/sdl/sdl_device.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/temp_dir.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "png_reader.h"
#include "test_window.h"

namespace liftload {
namespace {

// A still floor and wall, a see-through pane, a walker with a shadow blob; over them a
// see-through panel the walker passes under, a raised card, a label and a badge.
class PartialFramePictureTest : public ::testing::TestWithParam<FrameCacheKind> {
 protected:
  void SetUp() override {
    window_ = std::make_unique<testing::TestWindow>(180, 320);
    if (window_->device() == nullptr) {
      FAIL() << "no window here: " << window_->whyNot();
    }
    if (!window_->device()->windowKeepsFrames()) {
      GTEST_SKIP() << "this window does not keep its frames: every frame is drawn whole";
    }
    window_->UseFrameCache(GetParam());
    engine_ = std::make_unique<Engine>(*window_->device());
    Scene& scene = engine_->scene();
    testing::AddMainCamera(scene, {0.0f, 4.0f, -8.0f}, {0.0f, 0.5f, 0.0f});
    AddMesh("Floor", Mesh::Box({8.0f, 0.2f, 8.0f}), {0.0f, -0.1f, 0.0f}, {0.8f, 0.8f, 0.7f, 1});
    AddMesh("Wall", Mesh::Box({2.0f, 2.0f, 0.3f}), {0.0f, 1.0f, 0.0f}, {0.9f, 0.5f, 0.3f, 1});
    AddMesh("Pane", Mesh::Box({3.0f, 1.0f, 0.1f}), {0.5f, 0.8f, -2.5f}, {0.6f, 0.8f, 1.0f, 0.4f});
    walker_ = &AddMesh("Walker", Mesh::Capsule(0.3f, 1.4f, 10, 6), {-2.5f, 0.7f, 1.0f},
                       {0.2f, 0.7f, 0.3f, 1.0f});
    walker_->GetComponent<MeshRenderer>()->castsShadowBlob = true;

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    panel_ = &AddImage(canvas, "Panel", {1000.0f, 500.0f}, {0.0f, 300.0f}, {1, 1, 1, 0.55f}, 60);
    card_ = &AddImage(canvas, "Card", {500.0f, 300.0f}, {-150.0f, -500.0f}, {0.95f, 0.55f, 0.2f, 1},
                      48);
    badge_ =
        &AddImage(canvas, "Badge", {200.0f, 200.0f}, {250.0f, -420.0f}, {0.3f, 0.5f, 0.9f, 1}, 100);
    GameObject& label = scene.CreateObject("Label", &canvas);
    RectTransform::Of(label).Place({0.5f, 0.5f}, {500.0f, 120.0f}, {-200.0f, 300.0f});
    label_ = &label.AddComponent<Text>();
    label_->text = "85 kg";
    label_->fontSize = 80;
    label_->bold = true;
    label_->color = {0.13f, 0.15f, 0.25f, 1.0f};
  }

  void TearDown() override {
    engine_.reset();
    window_.reset();
  }

  GameObject& AddMesh(const char* name, Mesh mesh, glm::vec3 position, glm::vec4 color) {
    return testing::AddMeshObject(engine_->scene(), nullptr, name, std::move(mesh), position,
                                  color);
  }

  GameObject& AddImage(GameObject& canvas, const char* name, glm::vec2 size, glm::vec2 position,
                       glm::vec4 color, float radius) {
    GameObject& object = engine_->scene().CreateObject(name, &canvas);
    RectTransform::Of(object).Place({0.5f, 0.5f}, size, position);
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = radius;
    if (radius > 0.0f) {
      image.shadow = UiShadow{};  // rounded things are raised, as the game's are
    }
    return object;
  }

  GameObject& AddFigure(const char* name, glm::vec3 position, glm::vec4 color) {
    return testing::AddPictureFigure(engine_->scene(), name, position, color);
  }

  // Pictures under see-through meshes write depth, and their tiles get all of it put back: the
  // tests of what is put back where elsewhere go without the pane.
  void WithoutThePane() {
    GameObject* pane = engine_->scene().Find("Pane");
    ASSERT_NE(pane, nullptr);
    pane->SetActive(false);
  }

  SdlDevice& device() { return *window_->device(); }

  // Frames shown one after the other, each drawn over the last; change runs before each.
  void Frames(int count, const std::function<void(int)>& change) {
    for (int frame = 0; frame < count; ++frame) {
      change(frame);
      ASSERT_TRUE(engine_->Step());
    }
  }

  bool cached() const { return GetParam() == FrameCacheKind::Software; }

  // The share of the window a frame drew: below the bound on the software cache, all of it on
  // the plain path.
  void ExpectDrawnBelow(float drawn, float bound, const char* when) {
    if (cached()) {
      EXPECT_LT(drawn, bound) << when;
    } else {
      EXPECT_EQ(drawn, 1.0f) << when;
    }
  }

  testing::PngImage Shot(bool inParts) {
    return window_->PictureWith(&RenderPolicy::partialFrames, inParts,
                                dir_.File(inParts ? "parts.png" : "whole.png"));
  }

  // The frame drawn over the last one, then the same frame drawn whole; the share of the window
  // the first one drew.
  float ExpectSamePicture(const char* when) {
    testing::PngImage parts = Shot(true);
    float drawn = device().lastDrawnFraction();
    testing::PngImage whole = Shot(false);
    EXPECT_FALSE(parts.empty());
    EXPECT_EQ(parts.rgba.size(), whole.rgba.size());
    if (parts.empty() || parts.rgba.size() != whole.rgba.size()) {
      return drawn;
    }
    testing::LargestDifference largest = parts.DifferenceFrom(whole);
    EXPECT_LE(largest.amount, 1) << when << ": the pictures differ, most at pixel "
                                 << largest.pixel.x << ", " << largest.pixel.y;
    return drawn;
  }

  // The same picture as drawn whole, from a frame that drew less than bound of the window.
  void ExpectSameDrawingBelow(const char* when, float bound) {
    ExpectDrawnBelow(ExpectSamePicture(when), bound, when);
  }

  std::unique_ptr<testing::TestWindow> window_;
  std::unique_ptr<Engine> engine_;
  testing::TempDir dir_;
  GameObject* walker_ = nullptr;
  GameObject* panel_ = nullptr;
  GameObject* card_ = nullptr;
  GameObject* badge_ = nullptr;
  Text* label_ = nullptr;
};

TEST_P(PartialFramePictureTest, AWalkerUnderASeeThroughPanelLeavesNoTrail) {
  // Strides longer than the tiles the window is drawn again in, so that a place he left and
  // nothing else marks would keep him.
  Frames(6, [this](int) { walker_->transform().localPosition += glm::vec3(0.8f, 0.0f, 0.1f); });
  // The walker, his shadow and the pane in front are all that is drawn again.
  ExpectSameDrawingBelow("walking under the panel", 0.6f);
}

TEST_P(PartialFramePictureTest, AWalkerUnderAnOpaqueCardShowsAroundIt) {
  // Near the camera, across the lower part of the window where the card covers the scene: the
  // scene is not put back under the card's opaque middle, and must be everywhere else.
  walker_->transform().localPosition = {-3.0f, 0.7f, -3.6f};
  Frames(7, [this](int) { walker_->transform().localPosition += glm::vec3(0.7f, 0.0f, 0.0f); });
  ExpectSameDrawingBelow("walking under the card", 0.6f);
}

TEST_P(PartialFramePictureTest, StillFramesDrawOnlyWhatIsDrawnOverTheLayer) {
  Frames(8, [](int) {});
  // The see-through pane never joins the layer; it is all that is drawn again.
  float drawn = ExpectSamePicture("after still frames");
  EXPECT_GT(drawn, 0.0f);
  ExpectDrawnBelow(drawn, 0.3f, "after still frames");
}

TEST_P(PartialFramePictureTest, WhatTheUiChangesIsDrawnAgainThere) {
  Frames(4, [](int) {});
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a label moves over the panel",
       [this] {
         RectTransform::Of(label_->gameObject()).Place({0.5f, 0.5f}, {500, 120}, {0, 280});
       }},
      {"a label's text changes", [this] { label_->text = "120 kg"; }},
      {"a card changes colour",
       [this] {
         card_->GetComponent<Image>()->color = {0.2f, 0.6f, 0.3f, 1.0f};
       }},
      {"a badge goes", [this] { badge_->SetActive(false); }},
      {"the badge comes back over the card, then goes under it",
       [this] {
         badge_->SetActive(true);
         RectTransform::Of(*badge_).Place({0.5f, 0.5f}, {200, 200}, {-100, -450});
       }},
      {"the order of card and badge turns", [this] { badge_->SetSiblingIndex(0); }},
  };
  for (const Change& change : changes) {
    change.apply();
    Frames(1, [](int) {});
    ExpectSameDrawingBelow(change.what, 0.7f);
    Frames(2, [](int) {});
    ExpectSameDrawingBelow(change.what, 0.3f);
  }
}

TEST_P(PartialFramePictureTest, PicturesWalkingBehindTheWallAreHiddenByIt) {
  WithoutThePane();
  // Two figures crossing behind the wall, one farther than the other, so that they pass each
  // other on the screen too; where the window's depth is still the layer's, only its colour is
  // put back, and the wall must still hide them.
  GameObject& near = AddFigure("Near", {-3.0f, 0.0f, 1.2f}, {0.8f, 0.2f, 0.3f, 1.0f});
  GameObject& far = AddFigure("Far", {3.0f, 0.0f, 2.5f}, {0.2f, 0.3f, 0.8f, 1.0f});
  // Both end behind the middle of the wall.
  auto cross = [&](int) {
    near.transform().localPosition.x += 0.3f;
    far.transform().localPosition.x -= 0.3f;
  };
  Frames(5, cross);
  // A frame drawn whole (a screenshot's) leaves the window's depth as it likes.
  Shot(false);
  Frames(5, cross);
  EXPECT_EQ(device().renderer().impostorsDrawn(), cached() ? 2 : 0);
  ExpectSameDrawingBelow("pictures behind the wall", 0.6f);
}

TEST_P(PartialFramePictureTest, AMeshThatWalkedOnLeavesNoDepthBehind) {
  WithoutThePane();
  // The walker's meshes write depth in front of the wall; once he has gone, a figure walking
  // just behind his path must not be hidden by what he left in the window's depth.
  // The first frames build the layer, drawn whole; he walks on well after them.
  walker_->transform().localPosition = {-5.0f, 0.7f, -1.0f};
  Frames(10, [this](int) { walker_->transform().localPosition.x += 0.7f; });
  walker_->SetActive(false);
  GameObject& figure = AddFigure("Figure", {-2.5f, 0.0f, -0.8f}, {0.8f, 0.2f, 0.3f, 1.0f});
  Frames(7, [&](int) { figure.transform().localPosition.x += 0.4f; });
  ExpectSameDrawingBelow("a figure where the walker was", 0.6f);
}

TEST_P(PartialFramePictureTest, WhereTheUiHidTheSceneTheDepthIsTheLayersWhenItGoes) {
  WithoutThePane();
  // The walker passes under the card's opaque middle, where the scene is not put back; then
  // the card goes, and a figure walks there.
  walker_->transform().localPosition = {-3.0f, 0.7f, -3.6f};
  Frames(4, [this](int) { walker_->transform().localPosition.x += 0.7f; });
  walker_->SetActive(false);
  Frames(2, [](int) {});
  card_->SetActive(false);
  GameObject& figure = AddFigure("Figure", {-3.0f, 0.0f, -3.4f}, {0.8f, 0.2f, 0.3f, 1.0f});
  Frames(7, [&](int) { figure.transform().localPosition.x += 0.35f; });
  ExpectSameDrawingBelow("a figure where the card was", 0.6f);
}

// The layer is drawn again only where the wall was and is, and so is the window, until the
// wall stands still long enough to join the layer again at its new place.
TEST_P(PartialFramePictureTest, AStillThingThatMovesIsDrawnAgainOnlyWhereItWasAndIs) {
  Frames(8, [](int) {});
  GameObject* wall = engine_->scene().Find("Wall");
  ASSERT_NE(wall, nullptr);
  wall->transform().localPosition.x += 1.0f;
  ExpectSameDrawingBelow("the wall moved", 0.6f);
  for (int frame = 0; frame < 40 && !HasFailure(); ++frame) {
    ExpectSamePicture("the wall standing at its new place");
  }
}

TEST_P(PartialFramePictureTest, AStillThingThatGoesLeavesNoTrace) {
  Frames(8, [](int) {});
  GameObject* wall = engine_->scene().Find("Wall");
  ASSERT_NE(wall, nullptr);
  wall->SetActive(false);
  ExpectSameDrawingBelow("the wall gone", 0.6f);
  Frames(3, [](int) {});
  wall->SetActive(true);
  ExpectSamePicture("the wall back");
  Frames(35, [](int) {});
  ExpectSamePicture("the wall back in the layer");
}

INSTANTIATE_TEST_SUITE_P(FrameCaches, PartialFramePictureTest,
                         ::testing::ValuesIn(testing::FRAME_CACHES),
                         [](const auto& info) { return testing::FrameCacheName(info.param); });

}  // namespace
}  // namespace liftload
