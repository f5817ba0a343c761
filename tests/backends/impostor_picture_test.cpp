// A small upright figure with an Impostor is drawn as a picture of itself while it moves; the
// picture must look like its meshes: the same outline, hidden by the same wall, in the same
// colours. Anything that a picture could not show right keeps the meshes. In a real window
// (skipped where none can be opened), with each frame cache (the plain one draws no pictures).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "backends/gl/gl_renderer.h"
#include "backends/gl/settled_layer.h"
#include "backends/sdl/sdl_device.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/impostor.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/temp_dir.h"
#include "png_reader.h"
#include "test_window.h"

namespace liftload {
namespace {

constexpr float BELOW = 0.5f;  // the figure fills about a third of the window's height

// The scene of the tests, drawn with the frame cache the case gives.
class ImpostorScene : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<testing::TestWindow>(180, 320);
    if (window_->device() == nullptr) {
      FAIL() << "no window here: " << window_->whyNot();
    }
    window_->UseFrameCache(Cache());
    engine_ = std::make_unique<Engine>(*window_->device());
    Scene& scene = engine_->scene();
    testing::AddMainCamera(scene, {0.0f, 3.0f, -4.0f}, {0.0f, 0.8f, 0.0f});
    Add(nullptr, "Floor", Mesh::Box({8.0f, 0.2f, 8.0f}), {0.0f, -0.1f, 0.0f},
        {0.8f, 0.8f, 0.7f, 1.0f});
    // A low wall between the camera and the figure's legs.
    Add(nullptr, "Wall", Mesh::Box({3.0f, 0.5f, 0.2f}), {0.0f, 0.25f, -0.8f},
        {0.9f, 0.5f, 0.3f, 1.0f});
    figure_ = &scene.CreateObject("Figure");
    figure_->AddComponent<Impostor>(BELOW);
    body_ = &Add(figure_, "Body", Mesh::Capsule(0.3f, 1.2f, 12, 6), {0.0f, 0.6f, 0.0f},
                 {0.2f, 0.7f, 0.3f, 1.0f});
    body_->GetComponent<MeshRenderer>()->castsShadowBlob = true;
    head_ = &Add(figure_, "Head", Mesh::Sphere(0.25f, 12, 6), {0.15f, 1.4f, 0.1f},
                 {0.9f, 0.8f, 0.2f, 1.0f});
  }

  void TearDown() override {
    engine_.reset();
    window_.reset();
  }

  GameObject& Add(GameObject* parent, const char* name, Mesh mesh, glm::vec3 position,
                  glm::vec4 color) {
    return testing::AddMeshObject(engine_->scene(), parent, name, std::move(mesh), position, color);
  }

  GlRenderer& renderer() { return window_->device()->renderer(); }
  // The frame cache the case runs on.
  virtual FrameCacheKind Cache() const = 0;
  // Pictures drawn where the cache would draw count of them: the plain path draws none.
  int Pictures(int count) const { return Cache() == FrameCacheKind::Software ? count : 0; }
  // The figure drawn from its meshes, for the picture to be compared with.
  void WithoutPictures() {
    RenderPolicy policy = window_->device()->renderPolicy();
    policy.impostors = false;
    window_->device()->SetRenderPolicy(policy);
  }

  // Walks the figure a little, turning it, so that it never settles into the still picture.
  void Walk(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      Transform& t = figure_->transform();
      t.localPosition += glm::vec3(0.004f, 0.0f, 0.0f);
      t.localRotation = glm::angleAxis(glm::radians(30.0f + 0.5f * static_cast<float>(frame)),
                                       glm::vec3(0, 1, 0));
      ASSERT_TRUE(engine_->Step());
    }
  }

  testing::PngImage Shot(const std::string& name) {
    return window_->Picture(dir_.File(name + ".png"));
  }

  std::unique_ptr<testing::TestWindow> window_;
  std::unique_ptr<Engine> engine_;
  testing::TempDir dir_;
  GameObject* figure_ = nullptr;
  GameObject* body_ = nullptr;
  GameObject* head_ = nullptr;
};

class ImpostorPictureTest : public ImpostorScene,
                            public ::testing::WithParamInterface<FrameCacheKind> {
 protected:
  FrameCacheKind Cache() const override { return GetParam(); }
};

// Where a shot differs from the empty scene: the figure's own pixels.
std::vector<bool> FigurePixels(const testing::PngImage& shot, const testing::PngImage& empty) {
  std::vector<bool> mask(static_cast<std::size_t>(shot.width * shot.height));
  for (std::size_t i = 0; i < mask.size(); ++i) {
    int difference = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      difference += std::abs(shot.rgba[i * 4 + c] - empty.rgba[i * 4 + c]);
    }
    mask[i] = difference > 24;
  }
  return mask;
}

TEST_P(ImpostorPictureTest, APictureLooksLikeTheMeshes) {
  Walk(10);
  testing::PngImage picture = Shot("picture");
  EXPECT_EQ(renderer().impostorsDrawn(), Pictures(1));
  WithoutPictures();
  testing::PngImage meshes = Shot("meshes");
  EXPECT_EQ(renderer().impostorsDrawn(), 0);
  figure_->SetActive(false);
  testing::PngImage empty = Shot("empty");
  ASSERT_FALSE(picture.empty());

  std::vector<bool> fromPicture = FigurePixels(picture, empty);
  std::vector<bool> fromMeshes = FigurePixels(meshes, empty);
  int both = 0, either = 0, meshPixels = 0;
  double colourDifference = 0.0;
  for (std::size_t i = 0; i < fromMeshes.size(); ++i) {
    meshPixels += fromMeshes[i] ? 1 : 0;
    either += (fromPicture[i] || fromMeshes[i]) ? 1 : 0;
    if (fromPicture[i] && fromMeshes[i]) {
      ++both;
      for (std::size_t c = 0; c < 3; ++c) {
        colourDifference += std::abs(picture.rgba[i * 4 + c] - meshes.rgba[i * 4 + c]) / 255.0;
      }
    }
  }
  ASSERT_GT(meshPixels, 2000) << "the figure is in view";
  EXPECT_GT(static_cast<double>(both) / either, 0.88) << "the outlines match";
  EXPECT_LT(colourDifference / (3.0 * both), 0.035) << "the colours match";

  // The wall hides the legs of both alike: no picture pixel shows where the wall is drawn.
  int x = picture.width / 2;
  int wallRow = -1;
  for (int y = picture.height - 1; y >= 0 && wallRow < 0; --y) {
    glm::vec4 c = meshes.At(x, y);
    if (c.r > 0.7f && c.g < 0.6f && c.b < 0.45f) {
      wallRow = y;  // the lowest row of wall straight below the figure
    }
  }
  ASSERT_GE(wallRow, 0) << "the wall is in view";
  glm::vec4 wallInPicture = picture.At(x, wallRow);
  EXPECT_GT(wallInPicture.r, 0.7f);
  EXPECT_LT(wallInPicture.g, 0.6f);
}

TEST_P(ImpostorPictureTest, ANearerPictureHidesAFartherOne) {
  // A second figure behind the first and a little aside: on the screen its legs are behind the
  // first one's body. Pictures write no depth of their own, so their order must do it.
  GameObject& behind = testing::AddPictureFigure(engine_->scene(), "Behind", {0.3f, 0.0f, 1.2f},
                                                 {0.2f, 0.3f, 0.9f, 1.0f});
  for (int frame = 0; frame < 10; ++frame) {
    behind.transform().localPosition.x -= 0.004f;
    Walk(1);
  }
  testing::PngImage pictures = Shot("pictures");
  EXPECT_EQ(renderer().impostorsDrawn(), Pictures(2));
  WithoutPictures();
  testing::PngImage meshes = Shot("meshes");
  behind.SetActive(false);
  testing::PngImage nearOnly = Shot("near");
  behind.SetActive(true);
  figure_->SetActive(false);
  testing::PngImage farOnly = Shot("far");
  behind.SetActive(false);
  testing::PngImage empty = Shot("empty");
  ASSERT_FALSE(pictures.empty());

  std::vector<bool> near = FigurePixels(nearOnly, empty);
  std::vector<bool> far = FigurePixels(farOnly, empty);
  auto distance = [](const testing::PngImage& a, const testing::PngImage& b, std::size_t i) {
    int sum = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      sum += std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
    }
    return sum;
  };
  // Where both would show, each picture pixel is the nearer figure's, as the meshes have it.
  int overlap = 0, asNear = 0, asMeshes = 0;
  for (std::size_t i = 0; i < near.size(); ++i) {
    if (near[i] && far[i]) {
      ++overlap;
      asNear += distance(pictures, nearOnly, i) < distance(pictures, farOnly, i) ? 1 : 0;
      asMeshes += distance(meshes, nearOnly, i) < distance(meshes, farOnly, i) ? 1 : 0;
    }
  }
  ASSERT_GT(overlap, 300) << "the figures overlap on the screen";
  EXPECT_GT(asMeshes, overlap * 9 / 10) << "the meshes show the nearer figure";
  EXPECT_GT(asNear, overlap * 9 / 10) << "the pictures show the nearer figure";
}

struct MeshesCase {
  const char* name;
  std::function<void(ImpostorScene&, GameObject& figure, GameObject& body)> change;
};

// On the software cache: the plain path draws no pictures to begin with.
class ImpostorMeshesCases : public ImpostorScene, public ::testing::WithParamInterface<MeshesCase> {
 protected:
  FrameCacheKind Cache() const override { return FrameCacheKind::Software; }
};

TEST_P(ImpostorMeshesCases, KeepsTheMeshes) {
  Walk(5);
  ASSERT_EQ(renderer().impostorsDrawn(), 1) << "a picture before the change";
  GetParam().change(*this, *figure_, *body_);
  ASSERT_TRUE(engine_->Step());
  ASSERT_TRUE(engine_->Step());
  EXPECT_EQ(renderer().impostorsDrawn(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Impostor, ImpostorMeshesCases,
    ::testing::Values(MeshesCase{"WhenItTilts",
                                 [](ImpostorScene&, GameObject& figure, GameObject&) {
                                   figure.transform().localRotation =
                                       glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0));
                                 }},
                      MeshesCase{"WhenAPartFades",
                                 [](ImpostorScene&, GameObject&, GameObject& body) {
                                   body.GetComponent<MeshRenderer>()->color.a = 0.5f;
                                 }},
                      MeshesCase{"WhenItComesClose",
                                 [](ImpostorScene&, GameObject& figure, GameObject&) {
                                   figure.transform().localPosition = {0.0f, 1.0f, -2.5f};
                                 }},
                      MeshesCase{"WhenItHasNoImpostor",
                                 [](ImpostorScene&, GameObject& figure, GameObject&) {
                                   figure.GetComponent<Impostor>()->SetEnabled(false);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Standing still, the figure joins the settled layer as meshes and needs no picture.
TEST_P(ImpostorPictureTest, AFigureThatStandsStillIsDrawnOnceInTheLayer) {
  Walk(5);
  for (int frame = 0; frame < SettledLayer::REFRESH_FRAMES + SettledLayer::SETTLE_FRAMES + 2;
       ++frame) {
    ASSERT_TRUE(engine_->Step());
  }
  EXPECT_EQ(renderer().impostorsDrawn(), 0);
  EXPECT_GE(renderer().settledObjects(), Pictures(4)) << "floor, wall, body and head";
}

INSTANTIATE_TEST_SUITE_P(FrameCaches, ImpostorPictureTest,
                         ::testing::ValuesIn(testing::FRAME_CACHES),
                         [](const auto& info) { return testing::FrameCacheName(info.param); });

}  // namespace
}  // namespace liftload
