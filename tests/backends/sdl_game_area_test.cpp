/*
 * Checks the size and place that SdlDevice::GameAreaOf gives the game inside windows of different
 * shapes, one AreaCase per window.
 */
#include <gtest/gtest.h>

#include "backends/sdl/sdl_device.h"

namespace liftload {
namespace {

struct AreaCase {
  glm::ivec2 window;
  glm::ivec2 size;
  glm::ivec2 topLeft;
  glm::ivec2 glOrigin;
};

class GameAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(GameAreaTest, TheGameKeepsItsPortraitShapeInAnyWindow) {
  SdlDevice::GameArea area = SdlDevice::GameAreaOf(GetParam().window);
  EXPECT_EQ(area.size, GetParam().size);
  EXPECT_EQ(area.topLeft, GetParam().topLeft);
  EXPECT_EQ(area.glOrigin, GetParam().glOrigin);
}

// In the 960 x 720 window the height is the limit: 720 * 540 / 960 = 405 wide, and the side margin
// (960 - 405) / 2 = 277.5 is cut to 277.
INSTANTIATE_TEST_SUITE_P(
    Windows, GameAreaTest,
    ::testing::Values(AreaCase{{540, 960}, {540, 960}, {0, 0}, {0, 0}},       // the game's shape
                      AreaCase{{541, 960}, {541, 960}, {0, 0}, {0, 0}},       // within a pixel
                      AreaCase{{960, 720}, {405, 720}, {277, 0}, {277, 0}},   // landscape
                      AreaCase{{540, 1200}, {540, 960}, {0, 120}, {0, 120}},  // taller
                      AreaCase{{1, 1}, {1, 1}, {0, 0}, {0, 0}}));

}  // namespace
}  // namespace liftload
