/*
 * Checks which parts of a window FrameDamage has redrawn. Marks are added during a frame and
 * widened to whole tiles, opaque covers are reported through HideScene, and Seal then fixes the
 * result for the queries. Two results are kept apart: the rectangles drawn at all, and the smaller
 * ones in which the scene still shows.
 */
#include "backends/gl/frame_damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace liftload {
namespace {

using Rect = FrameDamage::Rect;
constexpr int T = FrameDamage::TILE;

TEST(FrameDamageTest, AWindowThatKeepsNothingIsDrawnWhole) {
  // The false says that the window does not keep its last frame, so one small mark means drawing
  // everything. The rectangle list is empty then, and whole() has to be asked first.
  FrameDamage damage({T * 4, T * 4}, false);
  damage.Add({0, 0, 1, 1});
  damage.Seal();
  EXPECT_TRUE(damage.whole());
  EXPECT_TRUE(damage.rects().empty());
  EXPECT_EQ(damage.drawnFraction(), 1.0f);
}

TEST(FrameDamageTest, MarksBecomeWholeTilesOverTheLastFrame) {
  FrameDamage damage({T * 4, T * 4}, true);
  // With 32-pixel tiles this mark starts at x 35 and the first one below at x 42, both in the
  // second tile, which is listed once. The last mark fills its tile exactly and does not spill
  // over, so 2 of 16 tiles are drawn.
  damage.Add({T + 3, 2, 4, 4});
  damage.AddRects({{T + 10, 5, 2, 2}, {3 * T, 3 * T, T, T}});
  damage.Seal();
  EXPECT_FALSE(damage.whole());
  EXPECT_EQ(damage.rects(), (std::vector<Rect>{{T, 0, T, T}, {3 * T, 3 * T, T, T}}));
  EXPECT_FLOAT_EQ(damage.drawnFraction(), 2.0f / 16.0f);
}

TEST(FrameDamageTest, NothingChangedDrawsNothing) {
  FrameDamage damage({T * 4, T * 4}, true);
  damage.Seal();
  EXPECT_FALSE(damage.whole());
  EXPECT_TRUE(damage.rects().empty());
  EXPECT_EQ(damage.drawnFraction(), 0.0f);
}

// Two damaged tiles side by side, the first of them half under an opaque panel; the tiles
// the question is about hold the first one.
TEST(FrameDamageTest, TheSceneRectanglesSplitByTiles) {
  FrameDamage damage({T * 4, T * 4}, true);
  damage.Add({0, 0, 2 * T, 1});
  damage.HideScene({{0, 0, T / 2, T}});
  damage.Seal();
  // A mask must use the same size and tile as the damage it is compared with.
  TileMask first({T * 4, T * 4}, T);
  first.Add({0, 0, 1, 1});
  EXPECT_EQ(damage.SceneRectsWhere(first), (std::vector<Rect>{{T / 2, 0, T / 2, T}}));
  EXPECT_EQ(damage.SceneRectsElsewhere(first), (std::vector<Rect>{{T, 0, T, T}}));
  EXPECT_EQ(damage.HiddenRectsWhere(first), (std::vector<Rect>{{0, 0, T / 2, T}}));
  TileMask none({T * 4, T * 4}, T);
  EXPECT_TRUE(damage.HiddenRectsWhere(none).empty());
  EXPECT_EQ(damage.SceneRectsElsewhere(none), damage.SceneRects());
}

TEST(FrameDamageTest, SealedRectanglesStayWhatEveryPartDrawsIn) {
  FrameDamage damage({T * 4, T * 4}, true);
  damage.Add({0, 0, 1, 1});
  damage.Seal();
  // A mark that came after the scene was drawn cannot be drawn under by it any more.
  damage.Add({3 * T, 3 * T, 1, 1});
  // Once sealed, even a request for the whole window is ignored, and sealing again changes
  // nothing.
  damage.MarkWhole();
  damage.Seal();
  EXPECT_FALSE(damage.whole());
  EXPECT_EQ(damage.rects(), (std::vector<Rect>{{0, 0, T, T}}));
}

}  // namespace
}  // namespace liftload

namespace liftload {
namespace {

struct HiddenCase {
  const char* name;
  std::vector<FrameDamage::Rect> hidden;
  std::vector<FrameDamage::Rect> expected;
};

class FrameDamageHiddenCases : public ::testing::TestWithParam<HiddenCase> {};

// One damaged tile, 32 x 32 at the origin, and what covers it opaquely.
TEST_P(FrameDamageHiddenCases, TheSceneIsDrawnOnlyWhereItShows) {
  FrameDamage damage({T * 4, T * 4}, true);
  damage.Add({0, 0, 1, 1});
  // Covers shrink only the scene's rectangles; the tile itself is still drawn.
  damage.HideScene(GetParam().hidden);
  damage.Seal();
  EXPECT_EQ(damage.rects(), (std::vector<FrameDamage::Rect>{{0, 0, T, T}})) << "drawn there still";
  EXPECT_EQ(damage.SceneRects(), GetParam().expected);
}

// The hole in the middle leaves two full-width strips, 32 x 8 at y 0 and y 24, then two side
// pieces, 8 x 16 at x 0 and x 24; the comparison depends on that order. In the last case the
// covers span x 0 to 20 and 10 to 32, so only together do they hide the tile.
INSTANTIATE_TEST_SUITE_P(
    FrameDamage, FrameDamageHiddenCases,
    ::testing::Values(HiddenCase{"NothingCovers", {}, {{0, 0, T, T}}},
                      HiddenCase{"CoveredElsewhere", {{2 * T, 0, T, T}}, {{0, 0, T, T}}},
                      HiddenCase{"CoveredWhole", {{-5, -5, 2 * T, 2 * T}}, {}},
                      HiddenCase{"CoveredInTheMiddle",
                                 {{T / 4, T / 4, T / 2, T / 2}},
                                 {{0, 0, T, T / 4},
                                  {0, 3 * T / 4, T, T / 4},
                                  {0, T / 4, T / 4, T / 2},
                                  {3 * T / 4, T / 4, T / 4, T / 2}}},
                      HiddenCase{"TwoCoversOverlapping", {{0, 0, 20, T}, {10, 0, 22, T}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace liftload
