#include "backends/sdl/frame_damage.h"

#include <gtest/gtest.h>

#include <vector>

namespace liftload {
namespace {

using Rect = FrameDamage::Rect;
constexpr int T = FrameDamage::TILE;

TEST(FrameDamageTest, AWindowThatKeepsNothingIsDrawnWhole) {
  FrameDamage damage({T * 4, T * 4}, false);
  damage.Add({0, 0, 1, 1});
  damage.Seal();
  EXPECT_TRUE(damage.whole());
  EXPECT_TRUE(damage.rects().empty());
  EXPECT_EQ(damage.drawnFraction(), 1.0f);
}

TEST(FrameDamageTest, MarksBecomeWholeTilesOverTheLastFrame) {
  FrameDamage damage({T * 4, T * 4}, true);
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

TEST(FrameDamageTest, SealedRectanglesStayWhatEveryPartDrawsIn) {
  FrameDamage damage({T * 4, T * 4}, true);
  damage.Add({0, 0, 1, 1});
  damage.Seal();
  // A mark that came after the scene was drawn cannot be drawn under by it any more.
  damage.Add({3 * T, 3 * T, 1, 1});
  damage.MarkWhole();
  damage.Seal();
  EXPECT_FALSE(damage.whole());
  EXPECT_EQ(damage.rects(), (std::vector<Rect>{{0, 0, T, T}}));
}

}  // namespace
}  // namespace liftload
