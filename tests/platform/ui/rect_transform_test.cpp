/*
 * Checks how anchored rectangles land on the screen, and how screen points turn back into local
 * ones. A canvas scale, worked out from the screen size, links canvas units to pixels; local y
 * points up from the pivot while screen y points down from the top. Most expected numbers are
 * given for two screens, so that both the scale and the extra height of a taller canvas are
 * covered. Each scene is built with UIFixture, whose device can change size while the scene
 * stands.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/canvas.h"
#include "ui_fixture.h"

namespace liftload {
namespace {

// 9:16 at the reference size, and a taller screen whose canvas keeps the width: 1080 x 2430
// units at a scale of 0.5.
constexpr glm::ivec2 REFERENCE_SCREEN{1080, 1920};
// 540 / 1080 gives the scale of 0.5, and 1215 / 0.5 gives the 2430 units of height.
constexpr glm::ivec2 TALL_SCREEN{540, 1215};

// Compares field by field with float tolerance, and names the failing case in the message, since
// many cases share one test body.
void ExpectRect(const Rect& expected, const Rect& actual, const std::string& what) {
  EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
  EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
  EXPECT_FLOAT_EQ(expected.width, actual.width) << what;
  EXPECT_FLOAT_EQ(expected.height, actual.height) << what;
}

// Taller than the reference the canvas keeps its width and grows taller; wider, it matches
// width and height half each.
TEST(Canvas, ScalesTheReferenceToTheScreenKeepingTheWidthOfATallerOne) {
  struct Case {
    glm::ivec2 screen;
    // A wider screen takes the geometric mean of both ratios. For 1440 x 1920 that is
    // sqrt(1440/1080 * 1920/1920) = 1.1547, and 1440 / 1.1547 gives 1247.08 units of width. For
    // 2160 x 960 it is sqrt(2 * 0.5) = 1.
    float scale;
    glm::vec2 size;
  };
  const Case cases[] = {
      {{1080, 1920}, 1.0f, {1080.0f, 1920.0f}},
      {{540, 960}, 0.5f, {1080.0f, 1920.0f}},
      {{1080, 2340}, 1.0f, {1080.0f, 2340.0f}},                // 9:19.5
      {{1170, 2532}, 1170.0f / 1080.0f, {1080.0f, 2337.23f}},  // a phone of 390 x 844 points
      {{720, 1600}, 720.0f / 1080.0f, {1080.0f, 2400.0f}},     // 9:20
      {{1440, 1920}, 1.1547005f, {1247.0769f, 1662.7692f}},    // 3:4, wider
      {{2160, 960}, 1.0f, {2160.0f, 960.0f}},                  // twice as wide, half as tall
  };
  UIFixture ui;
  for (const Case& c : cases) {
    // One fixture serves every case, so the canvas has to follow each change of size and not keep
    // its first scale.
    ui.device.SetScreenSize(c.screen);
    EXPECT_FLOAT_EQ(c.scale, ui.canvas->scaleFactor()) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(c.size.x, ui.canvas->size().x, 0.01f);
    EXPECT_NEAR(c.size.y, ui.canvas->size().y, 0.01f);
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), Canvas::ScaleFactorFor(glm::vec2(c.screen)));
  }
}

TEST(RectTransform, AnchorsAndPivotsPlaceRectanglesOnScreensOfTwoSizes) {
  struct Case {
    const char* name;
    std::function<GameObject&(UIFixture&)> build;
    Rect onReference;
    Rect onTall;
  };
  const Case cases[] = {
      {"pinned to the centre",
       [](UIFixture& ui) -> GameObject& {
         // Centred: (1080 - 200) / 2 = 440 and (1920 - 100) / 2 = 910. On the tall screen the size
         // halves to 100 x 50, giving (540 - 100) / 2 = 220 and (1215 - 50) / 2 = 582.5.
         return ui.Element("a", nullptr, {200, 100});
       },
       {440, 910, 200, 100},
       {220, 582.5f, 100, 50}},
      {"pinned to the upper-left corner by its own upper-left corner",
       [](UIFixture& ui) -> GameObject& {
         GameObject& o = ui.Element("b", nullptr, {200, 100});
         // The offset of -30 moves it down, because anchored y points up; on the screen this
         // becomes 30 from the top.
         RectTransform::Of(o).Place({0, 1}, {200, 100}, {20, -30}, {0, 1});
         return o;
       },
       {20, 30, 200, 100},
       {10, 15, 100, 50}},
      {"stretched along the bottom with margins",
       [](UIFixture& ui) -> GameObject& {
         GameObject& o = ui.Element("c", nullptr, {0, 0});
         RectTransform& rect = RectTransform::Of(o);
         rect.anchorMin = {0, 0};
         rect.anchorMax = {1, 0};
         rect.pivot = {0.5f, 0};
         // Along a stretched axis sizeDelta is added to the span of the anchors: 1080 - 40 = 1040.
         // Vertically the anchors coincide, so 150 is the height itself. The top is at 1920 - 10 -
         // 150 = 1760, and on the tall screen at (2430 - 160) * 0.5 = 1135.
         rect.sizeDelta = {-40, 150};
         rect.SetAnchoredPosition({0, 10});
         return o;
       },
       {20, 1760, 1040, 150},
       {10, 1135, 520, 75}},
      {"in the lower-right corner of a raised panel",
       [](UIFixture& ui) -> GameObject& {
         // Raised by 200, the panel's centre is at y 760, its bottom at 960 and its right edge at
         // 840. The child ends 10 short of both, at 830 and 950, so it starts at 730 and 900.
         GameObject& panel = ui.Element("panel", nullptr, {600, 400}, {0, 200});
         GameObject& o = ui.Element("d", &panel, {100, 50});
         RectTransform::Of(o).Place({1, 0}, {100, 50}, {-10, 10}, {1, 0});
         return o;
       },
       {730, 900, 100, 50},
       {365, 577.5f, 50, 25}},
      {"scaled twice about its pivot",
       [](UIFixture& ui) -> GameObject& {
         GameObject& o = ui.Element("e", nullptr, {100, 50});
         // Doubling 100 x 50 about the middle covers the same area as the first case, hence the
         // same expected numbers.
         o.transform().localScale = {2, 2, 1};
         return o;
       },
       {440, 910, 200, 100},
       {220, 582.5f, 100, 50}},
  };
  for (const Case& c : cases) {
    UIFixture ui(REFERENCE_SCREEN);
    RectTransform& rect = *c.build(ui).GetComponent<RectTransform>();
    ExpectRect(c.onReference, rect.ScreenRect(), c.name);
    // Resized after the object was built and measured, so a rectangle remembered from the first
    // screen would fail here.
    ui.device.SetScreenSize(TALL_SCREEN);
    ExpectRect(c.onTall, rect.ScreenRect(), std::string(c.name) + " (tall screen)");
  }
}

TEST(RectTransform, StretchedRectangleIsMeasuredInItsOwnSpaceFromThePivot) {
  UIFixture ui(TALL_SCREEN);
  GameObject& band = ui.Element("band", nullptr, {0, 0});
  RectTransform& rect = RectTransform::Of(band);
  // The anchors span 1080 x 1215 units, the full width and half of 2430. The margins take 10 + 30
  // from the width and 20 + 40 from the height.
  rect.Stretch({0, 0}, {1, 0.5f}, {10, 20}, {-30, -40});
  // The origin lies a quarter in from the left and halfway up, so the rectangle starts at -0.25 *
  // 1040 = -260 and -0.5 * 1155 = -577.5.
  rect.pivot = {0.25f, 0.5f};
  EXPECT_EQ((Rect{-260, -577.5f, 1040, 1155}), rect.rect());  // 1080 - 40 by 1215 - 60
}

TEST(RectTransform, ScreenPointAndLocalPointConvertBothWays) {
  UIFixture ui(TALL_SCREEN);
  GameObject& panel = ui.Element("panel", nullptr, {600, 400}, {-100, 250});
  // Different scales for x and y on the parent, so that exchanged axes or a forgotten parent scale
  // cannot go unnoticed.
  panel.transform().localScale = {0.5f, 2.0f, 1.0f};
  GameObject& inner = ui.Element("inner", &panel, {80, 60}, {40, -30}, {1, 1});
  RectTransform& rect = *inner.GetComponent<RectTransform>();
  // The last point lies outside the 80 x 60 rectangle; the conversion still succeeds, as it is not
  // a hit test.
  for (glm::vec2 local : {glm::vec2(0, 0), glm::vec2(-40, 30), glm::vec2(17.5f, -88)}) {
    glm::vec2 screen = rect.LocalToScreenPoint(local);
    // A start value far from any answer, so an output left unwritten would fail.
    glm::vec2 back(1e9f);
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rect, screen, nullptr, back));
    EXPECT_NEAR(local.x, back.x, 1e-3f);
    EXPECT_NEAR(local.y, back.y, 1e-3f);
  }
}

TEST(RectTransform, LabelPlacedAtALocalPointOfTheCanvasCentresOnTheScreenPoint) {
  // How weight and load labels follow the scene: a projected screen point becomes a local
  // point of the canvas rectangle and the position of a centre-anchored label.
  UIFixture ui(TALL_SCREEN);
  GameObject& label = ui.Element("label", nullptr, {120, 60});
  const glm::vec2 screenPoint(300.0f, 700.0f);
  glm::vec2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(ui.canvas->rectTransform(),
                                                                screenPoint, nullptr, local));
  // Works because the canvas point is measured from its centre, where the label is anchored. Here
  // (300 - 270) / 0.5 = 60 and (607.5 - 700) / 0.5 = -185.
  label.GetComponent<RectTransform>()->SetAnchoredPosition(local);
  EXPECT_FLOAT_EQ(screenPoint.x, ui.Centre(label).x);
  EXPECT_FLOAT_EQ(screenPoint.y, ui.Centre(label).y);
  EXPECT_FLOAT_EQ(local.x, label.transform().localPosition.x);
}

TEST(RectTransform, ScreenCornerIsTheCanvasCornerInCanvasUnits) {
  UIFixture ui(TALL_SCREEN);
  glm::vec2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(ui.canvas->rectTransform(), {0, 0},
                                                                nullptr, local));
  // Half the canvas size each way, 1080 / 2 and 2430 / 2, as the local origin is the centre.
  EXPECT_FLOAT_EQ(-540.0f, local.x);
  EXPECT_FLOAT_EQ(1215.0f, local.y);  // top of the screen is up
}

TEST(RectTransform, RectangleOnNoCanvasHasNoScreenPlace) {
  UIFixture ui;
  GameObject& loose = ui.scene().CreateObject("loose");
  RectTransform& rect = RectTransform::Of(loose);
  glm::vec2 local;
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rect, {1, 2}, nullptr, local));
  // Without a canvas there is no scale to apply, so the answer is an empty rectangle, and the
  // conversion above reports failure.
  EXPECT_EQ(Rect{}, rect.ScreenRect());
}

}  // namespace
}  // namespace liftload
