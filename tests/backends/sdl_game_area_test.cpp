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

// A wider window shows the game's 9:16 middle; a taller one, up to 9:24, is the game's whole.
TEST_P(GameAreaTest, TheGameFillsATallWindowAndPillarboxesAWideOne) {
  SdlDevice::GameArea area = SdlDevice::GameAreaOf(GetParam().window);
  EXPECT_EQ(area.size, GetParam().size);
  EXPECT_EQ(area.topLeft, GetParam().topLeft);
  EXPECT_EQ(area.glOrigin, GetParam().glOrigin);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, GameAreaTest,
    ::testing::Values(AreaCase{{540, 960}, {540, 960}, {0, 0}, {0, 0}},         // the game's shape
                      AreaCase{{541, 960}, {541, 960}, {0, 0}, {0, 0}},         // within a pixel
                      AreaCase{{960, 720}, {405, 720}, {277, 0}, {277, 0}},     // landscape
                      AreaCase{{540, 1200}, {540, 1200}, {0, 0}, {0, 0}},       // 9:20
                      AreaCase{{390, 844}, {390, 844}, {0, 0}, {0, 0}},         // a phone
                      AreaCase{{1080, 2520}, {1080, 2520}, {0, 0}, {0, 0}},     // 9:21
                      AreaCase{{1920, 1080}, {608, 1080}, {656, 0}, {656, 0}},  // landscape
                      AreaCase{{400, 1200}, {400, 1067}, {0, 66}, {0, 67}},     // beyond 9:24
                      AreaCase{{1, 1}, {1, 1}, {0, 0}, {0, 0}}));

}  // namespace
}  // namespace liftload
