#include "backends/gl/tile_mask.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

namespace liftload {
namespace {

using Rect = TileMask::Rect;
constexpr int T = TileMask::TILE;

struct MaskCase {
  const char* name;
  std::vector<Rect> added;
  std::vector<Rect> expected;
};

class TileMaskCases : public ::testing::TestWithParam<MaskCase> {};

TEST_P(TileMaskCases, MarksWholeTilesAsFewRectangles) {
  // 3.5 tiles wide, 4 high: the last column is cut by the drawable's edge.
  TileMask mask({T * 3 + T / 2, T * 4});
  for (const Rect& rect : GetParam().added) {
    mask.Add(rect);
  }
  EXPECT_EQ(mask.Rects(), GetParam().expected);
  EXPECT_EQ(mask.empty(), GetParam().expected.empty());
}

INSTANTIATE_TEST_SUITE_P(
    TileMask, TileMaskCases,
    ::testing::Values(
        MaskCase{"Nothing", {}, {}}, MaskCase{"InsideOneTile", {{10, 10, 5, 5}}, {{0, 0, T, T}}},
        MaskCase{"AcrossFourTiles", {{T - 1, T - 1, 2, 2}}, {{0, 0, 2 * T, 2 * T}}},
        MaskCase{"ClippedAtTheEdge", {{T * 3, 0, T, 1}}, {{T * 3, 0, T / 2, T}}},
        MaskCase{"OutsideTheDrawable", {{-50, -50, 40, 40}, {T * 5, 0, 10, 10}}, {}},
        MaskCase{"EmptyRectangle", {{10, 10, 0, 5}}, {}},
        MaskCase{
            "TwoApartInOneRow", {{0, 0, 1, 1}, {T * 2, 0, 1, 1}}, {{0, 0, T, T}, {T * 2, 0, T, T}}},
        // An L: the column's runs above the corner repeat each other and merge; the foot's
        // wider run does not.
        MaskCase{
            "AnL", {{0, 0, 2 * T, 1}, {0, 0, 1, 3 * T}}, {{0, 0, 2 * T, T}, {0, T, T, 2 * T}}}),
    [](const auto& info) { return std::string(info.param.name); });

glm::mat4 LookingDownZ() {
  glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  return projection * view;
}

TEST(TileMaskTest, ABoxInFrontMarksTheTilesItCovers) {
  TileMask mask({T * 8, T * 8});
  // A small box straight ahead lands in the middle four tiles.
  mask.AddBox(Bounds{{0.0f, 0.0f, 10.0f}, {0.5f, 0.5f, 0.5f}}, LookingDownZ());
  EXPECT_EQ(mask.Rects(), (std::vector<Rect>{{3 * T, 3 * T, 2 * T, 2 * T}}));
}

TEST(TileMaskTest, ABoxReachingBehindTheCameraMarksEverything) {
  TileMask mask({T * 8, T * 8});
  mask.AddBox(Bounds{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}, LookingDownZ());
  EXPECT_EQ(mask.Rects(), (std::vector<Rect>{{0, 0, 8 * T, 8 * T}}));
}

TEST(TileMaskTest, ABoxFarOffScreenMarksNothing) {
  TileMask mask({T * 8, T * 8});
  mask.AddBox(Bounds{{1.0e6f, 0.0f, 10.0f}, {0.5f, 0.5f, 0.5f}}, LookingDownZ());
  EXPECT_TRUE(mask.empty());
}

// Two masks over 4 x 1 tiles: this one marks the first three, the other the last two.
TEST(TileMaskTest, MasksOfTheSameTilesIntersectAndSubtract) {
  TileMask mine({T * 4, T});
  mine.Add({0, 0, 3 * T, 1});
  TileMask theirs({T * 4, T});
  theirs.Add({2 * T, 0, 2 * T, 1});
  EXPECT_EQ(mine.Intersection(theirs).Rects(), (std::vector<Rect>{{2 * T, 0, T, T}}));
  EXPECT_EQ(mine.Difference(theirs).Rects(), (std::vector<Rect>{{0, 0, 2 * T, T}}));
  EXPECT_TRUE(mine.Intersection(TileMask({T * 4, T})).empty());
}

TEST(TileMaskTest, AMaskOfOtherTilesTakesNothingAway) {
  // Other tile sizes, or another drawable: nothing of one says anything of the other.
  TileMask mine({T * 4, T});
  mine.AddAll();
  for (const TileMask& other : {TileMask({T * 4, T}, T * 2), TileMask({T * 8, T})}) {
    TileMask all = other;
    all.AddAll();
    EXPECT_TRUE(mine.Intersection(all).empty());
    EXPECT_EQ(mine.Difference(all).Rects(), mine.Rects());
  }
}

struct AnyMarkedCase {
  const char* name;
  Rect asked;
  bool marked;
};

class TileMaskAnyMarkedCases : public ::testing::TestWithParam<AnyMarkedCase> {};

// One marked tile, the second of the second row, in a drawable of 4 x 4.
TEST_P(TileMaskAnyMarkedCases, TellsWhetherAnyTileUnderARectangleIsMarked) {
  TileMask mask({T * 4, T * 4});
  mask.Add({T + 5, T + 5, 1, 1});
  EXPECT_EQ(mask.AnyMarked(GetParam().asked), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(
    TileMask, TileMaskAnyMarkedCases,
    ::testing::Values(AnyMarkedCase{"OnIt", {T + 10, T + 10, 2, 2}, true},
                      AnyMarkedCase{"ReachingIntoItsCorner", {0, 0, T + 1, T + 1}, true},
                      AnyMarkedCase{"EndingAtItsEdge", {0, 0, T, T * 4}, false},
                      AnyMarkedCase{"Elsewhere", {3 * T, 3 * T, T, T}, false},
                      AnyMarkedCase{"Empty", {T + 10, T + 10, 0, 0}, false},
                      AnyMarkedCase{"OutsideTheDrawable", {-T * 2, T, T, T}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace liftload
