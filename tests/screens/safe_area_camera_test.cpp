#include "screens/safe_area_camera.h"

#include <gtest/gtest.h>

#include "screens/safe_area_applier.h"

namespace liftload {
namespace {

struct TopShareCase {
  const char* name;
  ScreenRect safeArea;  // origin top-left
  float banner;
  float share;
};

class SafeAreaCameraTest : public ::testing::TestWithParam<TopShareCase> {};

// The picture moves down by exactly what the screens' UI is moved down: the top inset and the
// banner below it, and nothing for insets elsewhere.
TEST_P(SafeAreaCameraTest, ThePictureMovesDownAsFarAsTheUi) {
  const TopShareCase& c = GetParam();
  const float share = SafeAreaCamera::TopShare(c.safeArea, 1080, 1920, c.banner);
  EXPECT_NEAR(share, c.share, 1e-5f);
  const SafeAreaApplier::Anchors ui = SafeAreaApplier::Compute(
      SafeAreaApplier::FromBottom(c.safeArea, {1080, 1920}), {1080, 1920}, c.banner);
  EXPECT_NEAR(1.0f - ui.max.y, share, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Insets, SafeAreaCameraTest,
    ::testing::Values(TopShareCase{"none", {0, 0, 1080, 1920}, 0.0f, 0.0f},
                      TopShareCase{"banner", {0, 0, 1080, 1920}, 150.0f, 150.0f / 1920.0f},
                      TopShareCase{
                          "notch_and_banner", {0, 80, 1080, 1780}, 150.0f, 230.0f / 1920.0f},
                      TopShareCase{"bottom_bar_only", {0, 0, 1080, 1860}, 0.0f, 0.0f},
                      TopShareCase{"side_insets", {40, 0, 1000, 1920}, 150.0f, 150.0f / 1920.0f}),
    [](const ::testing::TestParamInfo<TopShareCase>& info) { return info.param.name; });

// A 9:19.5 phone's picture has 210 pixels of room above its framing: a notch and a banner
// move it down only by what they cover beyond that.
TEST(SafeAreaCamera, ATallScreensRoomAboveTheFramingTakesTheFirstOfTheInset) {
  const ScreenRect whole{0, 0, 1080, 2340};
  EXPECT_FLOAT_EQ(SafeAreaCamera::TopShare(whole, 1080, 2340, 150.0f), 0.0f);
  const ScreenRect notch{0, 130, 1080, 2140};
  EXPECT_NEAR(SafeAreaCamera::TopShare(notch, 1080, 2340, 150.0f), 70.0f / 2340.0f, 1e-5f);
  // The same shape at a third of the size: the same share.
  const ScreenRect smallNotch{0, 130.0f / 3, 360, 2140.0f / 3};
  EXPECT_NEAR(SafeAreaCamera::TopShare(smallNotch, 360, 780, 50.0f), 70.0f / 2340.0f, 1e-5f);
}

}  // namespace
}  // namespace liftload
