// The UI renderer's shortcuts must not change the picture: rounded rectangles and shadows drawn
// in pieces (a flat middle, the edges and corners through the distance function, no shadow
// under the opaque middle of a panel) and text read texel by texel are compared with the plain
// way of drawing them, in a real window (skipped where none can be opened), with each frame
// cache. Only the rounding of the last bit may differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backends/gl/text_texture_cache.h"
#include "backends/gl/ui_renderer.h"
#include "backends/sdl/sdl_device.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/temp_dir.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "png_reader.h"
#include "test_window.h"

namespace liftload {
namespace {

struct Card {
  const char* name;
  glm::vec2 size;      // canvas units
  glm::vec2 position;  // from the canvas centre, canvas units
  glm::vec4 color;
  float radius;  // canvas units
  bool raised;   // casts a shadow
};

// Back to front; the see-through ones overlap others and a dark stripe, so that a pixel blended
// twice or left out shows. The raised ones cast a shadow, but for the half see-through one,
// which would show it through itself.
const Card CARDS[] = {
    {"stripe", {1080.0f, 260.0f}, {0.0f, 420.0f}, {0.10f, 0.20f, 0.30f, 1.0f}, 0.0f, false},
    {"opaque raised", {600.0f, 300.0f}, {0.0f, 600.0f}, {0.95f, 0.55f, 0.20f, 1.0f}, 48.0f, true},
    {"raised see-through",
     {500.0f, 260.0f},
     {-110.0f, 330.0f},
     {0.3f, 0.6f, 0.9f, 0.95f},
     60.0f,
     true},
    {"half see-through", {700.0f, 240.0f}, {60.0f, 430.0f}, {0.2f, 0.8f, 0.4f, 0.5f}, 40.0f, true},
    {"pill", {640.0f, 150.0f}, {0.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 75.0f, true},
    {"round button", {150.0f, 150.0f}, {380.0f, -160.0f}, {0.9f, 0.3f, 0.4f, 1.0f}, 60.0f, true},
    {"smaller than its corners",
     {30.0f, 20.0f},
     {-380.0f, -160.0f},
     {0.2f, 0.2f, 0.6f, 1},
     40.0f,
     true},
    {"at fractional pixels",
     {401.3f, 177.7f},
     {-123.45f, -335.55f},
     {0.5f, 0.3f, 0.7f, 0.97f},
     33.3f,
     true},
    {"barely rounded", {260.0f, 120.0f}, {200.0f, -560.0f}, {0.3f, 0.5f, 0.2f, 1.0f}, 1.2f, true},
    {"square corners", {300.0f, 140.0f}, {-250.0f, -600.0f}, {0.8f, 0.7f, 0.1f, 0.7f}, 0.0f, false},
    // At 540 x 960 (half the canvas) its edges lie 0.05 pixels inside lines of 4 x 4 pixel
    // blocks, where cuts moved in to those lines add nothing to the margin.
    {"just inside block lines",
     {399.8f, 159.8f},
     {-140.0f, 480.0f},
     {0.9f, 0.9f, 0.2f, 1},
     20.0f,
     true},
    {"rounded but flat",
     {1060.0f, 160.0f},
     {0.0f, -800.0f},
     {0.4f, 0.4f, 0.4f, 1.0f},
     40.0f,
     false},
};
constexpr std::size_t OPAQUE_RAISED = 1;

struct Label {
  const char* text;
  glm::vec2 position;  // from the canvas centre, canvas units
  int fontSize;
  bool bold;
  glm::vec4 color;
};

// Over an opaque card, over a see-through one, and straight over the backdrop.
const Label LABELS[] = {
    {"Lift Load", {0.0f, 600.0f}, 96, true, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"3 / 4 \xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x88",
     {-110.0f, 330.0f},
     46,
     false,
     {0.2f, 0.25f, 0.36f, 1.0f}},
    {"12.5 kg", {200.0f, -430.0f}, 38, false, {0.1f, 0.1f, 0.1f, 0.6f}},
};

// A shortcut of the renderer, by the switch that turns it off.
struct Shortcut {
  const char* name;
  bool RenderPolicy::*on;
};

const Shortcut SHORTCUTS[] = {
    {"ShapesInPieces", &RenderPolicy::splitShapes},
    {"TextTexelsFetched", &RenderPolicy::fetchTextTexels},
    {"CommandsRegrouped", &RenderPolicy::regroupCommands},
};

// The cards and labels over a light backdrop, in a window.
class UiCanvasTest : public ::testing::Test {
 protected:
  void Open(glm::ivec2 size, std::optional<FrameCacheKind> cache = std::nullopt) {
    window_ = std::make_unique<testing::TestWindow>(size.x, size.y);
    if (window_->device() == nullptr) {
      FAIL() << "no window here: " << window_->whyNot();
    }
    if (cache) {
      window_->UseFrameCache(*cache);
    }
    // The shortcuts are compared in frames drawn whole.
    Set(&RenderPolicy::partialFrames, false);
    engine_ = std::make_unique<Engine>(*window_->device());
    Scene& scene = engine_->scene();
    testing::AddMainCamera(scene);
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& backdrop = scene.CreateObject("backdrop", &canvas);
    RectTransform::Of(backdrop).Stretch();
    backdrop.AddComponent<Image>().color = {0.95f, 0.90f, 0.80f, 1.0f};
    for (const Card& card : CARDS) {
      GameObject& object = scene.CreateObject(card.name, &canvas);
      RectTransform::Of(object).Place({0.5f, 0.5f}, card.size, card.position);
      Image& image = object.AddComponent<Image>();
      image.color = card.color;
      image.cornerRadius = card.radius;
      if (card.raised) {
        image.shadow = UiShadow{};
      }
      cards_.push_back(&object);
    }
    for (const Label& label : LABELS) {
      GameObject& object = scene.CreateObject(label.text, &canvas);
      RectTransform::Of(object).Place({0.5f, 0.5f}, {600.0f, 120.0f}, label.position);
      Text& text = object.AddComponent<Text>();
      text.text = label.text;
      text.fontSize = label.fontSize;
      text.bold = label.bold;
      text.color = label.color;
      labels_.push_back(&text);
    }
    ASSERT_TRUE(engine_->Step());
  }

  void TearDown() override {
    engine_.reset();
    window_.reset();
  }

  UiRenderer& ui() { return window_->device()->uiRenderer(); }
  void Set(bool RenderPolicy::*option, bool value) {
    RenderPolicy policy = window_->device()->renderPolicy();
    policy.*option = value;
    window_->device()->SetRenderPolicy(policy);
  }

  std::unique_ptr<testing::TestWindow> window_;
  std::unique_ptr<Engine> engine_;
  std::vector<GameObject*> cards_;  // as in CARDS
  std::vector<Text*> labels_;       // as in LABELS
};

// In a window of the size the case gives.
class UiRendererPictureTest
    : public UiCanvasTest,
      public ::testing::WithParamInterface<std::tuple<glm::ivec2, Shortcut, FrameCacheKind>> {
 protected:
  void SetUp() override { Open(std::get<0>(GetParam()), std::get<2>(GetParam())); }

  // The picture with the case's shortcut on or off, the others on.
  testing::PngImage Shot(bool shortcut) {
    return window_->PictureWith(std::get<1>(GetParam()).on, shortcut,
                                dir_.File(shortcut ? "shortcut.png" : "plain.png"));
  }

  // A point of a card's screen rectangle, by fractions of its size from the top-left corner.
  glm::ivec2 PointOf(std::size_t card, glm::vec2 fraction) {
    Rect rect = RectTransform::Of(*cards_[card]).ScreenRect();
    return glm::ivec2(rect.position() + rect.size() * fraction);
  }

  testing::TempDir dir_;
};

TEST_P(UiRendererPictureTest, TheShortcutLooksAsTheDrawingItSpares) {
  testing::PngImage shortcut = Shot(true);
  testing::PngImage plain = Shot(false);
  ASSERT_FALSE(shortcut.empty());
  ASSERT_EQ(shortcut.rgba.size(), plain.rgba.size());
  testing::LargestDifference largest = shortcut.DifferenceFrom(plain);
  EXPECT_LE(largest.amount, 1) << "at pixel " << largest.pixel.x << ", " << largest.pixel.y;

  // Above its label, clear of the corners and of the cards over its lower half.
  glm::ivec2 inside = PointOf(OPAQUE_RAISED, {0.8f, 0.2f});
  glm::vec4 seen = shortcut.At(inside.x, inside.y);
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_NEAR(seen[channel], CARDS[OPAQUE_RAISED].color[channel], 1.0f / 255.0f)
        << "the cards are drawn at all, channel " << channel;
  }
}

class UiRendererBatchTest : public UiCanvasTest {
 protected:
  void SetUp() override { Open({540, 960}); }
};

TEST_F(UiRendererBatchTest, PiecesOfAShapeShareItsDrawCalls) {
  Set(&RenderPolicy::regroupCommands, false);
  Set(&RenderPolicy::splitShapes, false);
  ASSERT_TRUE(engine_->Step());
  int whole = ui().drawCalls();
  Set(&RenderPolicy::splitShapes, true);
  ASSERT_TRUE(engine_->Step());
  // The flat middles need a program of their own, but not a draw call per piece: the pieces of
  // a shape go in at most two more (three kinds for a raised see-through one), the backdrop
  // included.
  int shapes = static_cast<int>(std::size(CARDS)) + 1;
  EXPECT_GT(ui().drawCalls(), whole) << "the shapes are split at all";
  EXPECT_LE(ui().drawCalls(), whole + shapes * 2);
}

TEST_F(UiRendererBatchTest, LabelsApartShareTheirDrawCalls) {
  // Raised see-through pills with a text each, in a row clear of the cards: drawn in the order
  // they were made, each would change program four times.
  constexpr int LABELS_IN_ROW = 6;
  Scene& scene = engine_->scene();
  GameObject* canvas = scene.Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  for (int i = 0; i < LABELS_IN_ROW; ++i) {
    GameObject& pill = scene.CreateObject("pill label", canvas);
    RectTransform::Of(pill).Place({0.5f, 0.5f}, {100.0f, 50.0f},
                                  {-425.0f + 170.0f * static_cast<float>(i), 860.0f});
    Image& image = pill.AddComponent<Image>();
    image.color = {1.0f, 1.0f, 1.0f, 0.92f};
    image.cornerRadius = 25.0f;
    image.shadow = UiShadow{};
    GameObject& label = scene.CreateObject("weight", &pill);
    RectTransform::Of(label).Stretch();
    Text& text = label.AddComponent<Text>();
    text.text = std::to_string(40 + 5 * i);
    text.fontSize = 30;
  }
  Set(&RenderPolicy::regroupCommands, false);
  ASSERT_TRUE(engine_->Step());
  int inOrder = ui().drawCalls();
  Set(&RenderPolicy::regroupCommands, true);
  ASSERT_TRUE(engine_->Step());
  EXPECT_LE(ui().drawCalls(), inOrder - 3 * LABELS_IN_ROW);
}

// A frame whose UI is the same as the last one's keeps what was built for it; what it draws
// must be what a fresh build draws, and a change after it must show.
class UiRendererKeptFrameTest : public UiCanvasTest,
                                public ::testing::WithParamInterface<FrameCacheKind> {
 protected:
  void SetUp() override { Open({540, 960}, GetParam()); }

  // A picture of the UI built afresh: setting the policy, even to the same, forgets what was
  // kept.
  testing::PngImage FreshShot(const char* name) {
    window_->device()->SetRenderPolicy(window_->device()->renderPolicy());
    return window_->Picture(dir_.File(name));
  }
  testing::PngImage KeptShot(const char* name) { return window_->Picture(dir_.File(name)); }

  static void ExpectSame(const testing::PngImage& seen, const testing::PngImage& expected) {
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.rgba.size(), expected.rgba.size());
    testing::LargestDifference largest = seen.DifferenceFrom(expected);
    EXPECT_EQ(largest.amount, 0) << "at pixel " << largest.pixel.x << ", " << largest.pixel.y;
  }

  testing::TempDir dir_;
};

TEST_P(UiRendererKeptFrameTest, AFramePreparedAgainDrawsAsOneBuiltAfresh) {
  ASSERT_TRUE(engine_->Step());
  testing::PngImage kept = KeptShot("kept.png");
  ExpectSame(kept, FreshShot("fresh.png"));
}

TEST_P(UiRendererKeptFrameTest, AChangeAfterAKeptFrameIsDrawn) {
  ASSERT_TRUE(engine_->Step());
  testing::PngImage before = KeptShot("before.png");
  labels_[0]->text = "Lift Lode";
  cards_[OPAQUE_RAISED]->GetComponent<Image>()->color = {0.2f, 0.7f, 0.3f, 1.0f};
  testing::PngImage changed = KeptShot("changed.png");
  ExpectSame(changed, FreshShot("changed fresh.png"));
  EXPECT_GT(changed.DifferenceFrom(before).amount, 0) << "the change shows";
}

TEST_P(UiRendererKeptFrameTest, ATextLeftAloneLongerThanTheCacheKeepsTexturesStillDraws) {
  testing::PngImage first = KeptShot("first.png");
  // Twice as many, as a still window may draw only every other frame.
  for (std::int64_t i = 0; i < 2 * TextTextureCache::KEEP_FRAMES + 20; ++i) {
    ASSERT_TRUE(engine_->Step());
  }
  ExpectSame(KeptShot("later.png"), first);
  // A label that changes at last is drawn from the texts the others still use.
  labels_[1]->text = "4 / 4";
  testing::PngImage changed = KeptShot("changed.png");
  ExpectSame(changed, FreshShot("changed fresh.png"));
}

INSTANTIATE_TEST_SUITE_P(FrameCaches, UiRendererKeptFrameTest,
                         ::testing::ValuesIn(testing::FRAME_CACHES),
                         [](const auto& info) { return testing::FrameCacheName(info.param); });

// The phone's shape at half size, and an odd size whose canvas scale puts most edges between
// pixels and whose block lines do not meet the screen's edges.
INSTANTIATE_TEST_SUITE_P(
    Windows, UiRendererPictureTest,
    ::testing::Combine(::testing::Values(glm::ivec2(540, 960), glm::ivec2(357, 635)),
                       ::testing::ValuesIn(SHORTCUTS), ::testing::ValuesIn(testing::FRAME_CACHES)),
    [](const auto& info) {
      glm::ivec2 size = std::get<0>(info.param);
      return std::string(std::get<1>(info.param).name) + "_" + std::to_string(size.x) + "x" +
             std::to_string(size.y) + "_" + testing::FrameCacheName(std::get<2>(info.param));
    });

}  // namespace
}  // namespace liftload
