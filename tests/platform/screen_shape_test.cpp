#include "platform/screen_shape.h"

#include <gtest/gtest.h>

namespace liftload {
namespace {

struct FramingCase {
  const char* name;
  glm::vec2 screen;
  glm::vec2 framing;
  float elongation;
};

class FramingTest : public ::testing::TestWithParam<FramingCase> {};

// What is framed for 9:16 is framed on a taller screen's 9:16 middle, as wide as the screen,
// and on a wider screen's whole.
TEST_P(FramingTest, ATallerScreenFramesItsNineBySixteenMiddle) {
  const FramingCase& c = GetParam();
  const glm::vec2 framing = ScreenShape::Framing(c.screen);
  EXPECT_FLOAT_EQ(framing.x, c.framing.x);
  EXPECT_NEAR(framing.y, c.framing.y, 1e-3f);
  EXPECT_NEAR(ScreenShape::Elongation(c.screen), c.elongation, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FramingTest,
    ::testing::Values(FramingCase{"reference", {1080, 1920}, {1080, 1920}, 1.0f},
                      FramingCase{"half", {540, 960}, {540, 960}, 1.0f},
                      FramingCase{"nine_by_19_5", {1080, 2340}, {1080, 1920}, 19.5f / 16.0f},
                      FramingCase{"phone_points", {390, 844}, {390, 693.333f}, 844.0f / 693.333f},
                      FramingCase{"wider", {1440, 1920}, {1440, 1920}, 1.0f},
                      FramingCase{"nothing", {0, 0}, {0, 0}, 1.0f}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

// A browser's canvas of a 390 x 844 point phone at 3 pixels a point is the game's whole; the
// same phone turned on its side shows the 9:16 middle.
TEST(ScreenShapeTest, APhonesCanvasIsTheGamesWholeAndTurnedItsMiddle) {
  const ScreenShape::GameArea upright = ScreenShape::GameAreaOf({1170, 2532});
  EXPECT_EQ(upright.size, glm::ivec2(1170, 2532));
  EXPECT_EQ(upright.topLeft, glm::ivec2(0, 0));
  const ScreenShape::GameArea turned = ScreenShape::GameAreaOf({2532, 1170});
  EXPECT_EQ(turned.size, glm::ivec2(658, 1170));
  EXPECT_EQ(turned.topLeft, glm::ivec2(937, 0));
}

}  // namespace
}  // namespace liftload
