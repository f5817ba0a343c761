/*
 * Checks how a screen root's anchors are fitted to the device's safe area and kept below the ad
 * banner. The arithmetic is tested first on plain numbers, where the safe area is turned from a
 * top-left to a bottom-left origin and then divided by the screen size. The scene tests then run
 * the component on a headless device with simulated insets. There the order matters: the root is
 * fitted once, so the banner counts only if its height is known by then, and later changes leave
 * the anchors as they are.
 */
#include "screens/safe_area_applier.h"

#include <gtest/gtest.h>

#include "platform/house_ad_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "services/ad_controller.h"

namespace liftload {
namespace {

using testing::HouseAdFixture;

// The expected anchors are fractions of the screen with y going up, so the banner lowers max.y and
// never touches min.
struct FitCase {
  const char* name;
  glm::ivec2 screen;
  ScreenRect safeFromBottom;  // pixels, origin bottom-left
  float banner;
  glm::vec2 min;
  glm::vec2 max;
};

class SafeAreaFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(SafeAreaFit, AnchorsSpanTheSafeAreaBelowTheBanner) {
  const FitCase& c = GetParam();
  // For InsetsAndBanner the top edge of the safe area is 60 + 1780 = 1840, less 150 for the banner
  // is 1690, and 1690 / 1920 = 0.8802083. The bottom is 60 / 1920 = 0.03125.
  const SafeAreaApplier::Anchors anchors =
      SafeAreaApplier::Compute(c.safeFromBottom, c.screen, c.banner);
  EXPECT_NEAR(anchors.min.x, c.min.x, 1e-6f);
  EXPECT_NEAR(anchors.min.y, c.min.y, 1e-6f);
  EXPECT_NEAR(anchors.max.x, c.max.x, 1e-6f);
  EXPECT_NEAR(anchors.max.y, c.max.y, 1e-6f);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SafeAreaFit,
                         ::testing::Values(FitCase{"WholeScreenSafeWithBanner",
                                                   {1080, 1920},
                                                   {0, 0, 1080, 1920},
                                                   150,
                                                   {0, 0},
                                                   {1, 0.921875f}},
                                           FitCase{"InsetsAndNoBannerYet",
                                                   {1080, 1920},
                                                   {0, 60, 1080, 1780},
                                                   0,
                                                   {0, 0.03125f},
                                                   {1, 0.9583333f}},
                                           FitCase{"InsetsAndBanner",
                                                   {1080, 1920},
                                                   {0, 60, 1080, 1780},
                                                   150,
                                                   {0, 0.03125f},
                                                   {1, 0.8802083f}},
                                           FitCase{"SideInsetsOfALandscapeNotch",
                                                   {1920, 1080},
                                                   {96, 0, 1728, 1080},
                                                   0,
                                                   {0.05f, 0},
                                                   {0.95f, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeAreaApplierTest, DeviceSafeAreaTurnsToOriginBottomLeft) {
  const ScreenRect fromTop{0, 80, 1080, 1780};
  // The height stays and only the origin changes: 1920 - 80 - 1780 leaves 60 pixels below the safe
  // area.
  const ScreenRect fromBottom = SafeAreaApplier::FromBottom(fromTop, {1080, 1920});
  EXPECT_FLOAT_EQ(fromBottom.y, 60.0f);
  EXPECT_FLOAT_EQ(fromBottom.height, 1780.0f);
}

// A screen root in the scene with the ad controller, on a phone with a notch of 80 pixels at the
// top and a bar of 60 at the bottom.
class SafeAreaSceneTest : public ::testing::Test {
 protected:
  SafeAreaSceneTest()
      : ads_(false, HeadlessDevice::kDefaultScreen, [this](Scene& scene) {
          scene.CreateObject("AdController").AddComponent<AdController>();
          GameObject& canvas = scene.CreateObject("Canvas");
          canvas.AddComponent<Canvas>();
          root_ = &scene.CreateObject("ScreenUI", &canvas);
          RectTransform::Of(*root_).Stretch();
          // Inactive before the applier is added, so that the fit waits until a test shows the
          // screen.
          root_->SetActive(false);
          root_->AddComponent<SafeAreaApplier>();
        }) {
    // The insets are given as left, top, right, bottom. The root is still inactive here, so they
    // are in place before it is fitted.
    ads_.device().SimulateInsets({0, 80, 0, 60});
  }

  RectTransform& Rect() { return *root_->GetComponent<RectTransform>(); }

  // If it were declared after the fixture, its nullptr initializer would run later and wipe out
  // the pointer that the setup function had stored.
  GameObject* root_ = nullptr;  // before the fixture, which fills it in
  HouseAdFixture ads_;
};

TEST_F(SafeAreaSceneTest, ScreenShownAfterTheAdsFirstFrameKeepsClearOfTheBanner) {
  // This frame comes first so that the ad controller knows its banner height when the screen is
  // shown.
  ads_.Frame();
  root_->SetActive(true);  // fitted as it comes up, before it is ever drawn
  EXPECT_NEAR(Rect().anchorMin.y, 60.0f / 1920.0f, 1e-6f);
  EXPECT_NEAR(Rect().anchorMax.y, (1920.0f - 80.0f - 150.0f) / 1920.0f, 1e-6f);
  // Screen rectangles count from the top: 80 for the notch plus 150 for the banner is 230, and
  // 1920 - 230 - 60 leaves a height of 1630.
  EXPECT_FLOAT_EQ(Rect().ScreenRect().y, 230.0f);
  EXPECT_FLOAT_EQ(Rect().ScreenRect().height, 1630.0f);
}

TEST(SafeAreaApplierTest, ScreenStartingBeforeTheAdsFirstFrameReachesTheTopOfTheSafeArea) {
  GameObject* root = nullptr;
  HouseAdFixture ads(false, HeadlessDevice::kDefaultScreen, [&root](Scene& scene) {
    // Set inside the setup function, because this root is active from the start and may be fitted
    // before the test body gets another chance to set them.
    Engine::Current()->device().SimulateInsets({0, 80, 0, 60});
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    root = &scene.CreateObject("ScreenUI", &canvas);
    RectTransform::Of(*root).Stretch();
    root->AddComponent<SafeAreaApplier>();  // shown from the start, and started first
    scene.CreateObject("AdController").AddComponent<AdController>();
  });

  ads.Frame();

  const RectTransform& rect = *root->GetComponent<RectTransform>();
  EXPECT_NEAR(rect.anchorMin.y, 60.0f / 1920.0f, 1e-6f);
  // Only the notch is taken off, giving 1840 / 1920. The banner does have its height after the
  // frame, but the fit was made before that and is not repeated.
  EXPECT_NEAR(rect.anchorMax.y, (1920.0f - 80.0f) / 1920.0f, 1e-6f);
  EXPECT_FLOAT_EQ(AdController::instance->GetBannerViewHeight(), 150.0f);  // too late for it
}

// Simulated insets are canvas units: a tall phone's canvas keeps the 1080 width, so its notch
// is as many units high as a 9:16 phone's, not stretched with the screen's height.
TEST(SafeAreaApplierTest, SimulatedInsetsKeepTheirHeightOnATallScreen) {
  // The expected safe area is in pixels of that screen, with its origin at the top left.
  struct Case {
    glm::ivec2 screen;
    ScreenRect safe;
  };
  const Case cases[] = {
      {{1080, 1920}, {40, 80, 1000, 1780}},
      {{1080, 2340}, {40, 80, 1000, 2200}},
      {{540, 1170}, {20, 40, 500, 1100}},
      {{1440, 1920}, {53.333f, 80, 1333.333f, 1780}},  // wider: each side with its own axis
  };
  for (const Case& c : cases) {
    HeadlessDevice device(c.screen);
    // On 540x1170 a canvas unit is half a pixel, so 80 becomes 40 and the height is 1170 - 40 - 30
    // = 1100. On 1080x2340 the notch stays 80; scaled with the height it would be 97.5. On
    // 1440x1920 the sides scale by 1440 / 1080, so 40 becomes 53.333, while the top stays 80.
    device.SimulateInsets({40, 80, 40, 60});
    const ScreenRect safe = device.SafeArea();
    EXPECT_NEAR(safe.x, c.safe.x, 1e-3f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(safe.y, c.safe.y, 1e-3f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(safe.width, c.safe.width, 1e-3f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(safe.height, c.safe.height, 1e-3f) << c.screen.x << "x" << c.screen.y;
  }
}

// No ad controller is created in this scene, so nothing is taken off for a banner: the height is
// 1920 - 80 - 60 = 1780.
TEST(SafeAreaApplierTest, RunWithoutAdsFitsTheSafeAreaAlone) {
  HeadlessDevice device;
  device.SimulateInsets({40, 80, 40, 60});
  Engine engine(device);
  GameObject& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& root = engine.scene().CreateObject("ScreenUI", &canvas);
  RectTransform::Of(root).Stretch();
  root.AddComponent<SafeAreaApplier>();
  engine.Step();
  const Rect rect = root.GetComponent<RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(rect.x, 40.0f);
  EXPECT_FLOAT_EQ(rect.y, 80.0f);
  EXPECT_FLOAT_EQ(rect.width, 1000.0f);
  EXPECT_FLOAT_EQ(rect.height, 1780.0f);
}

TEST_F(SafeAreaSceneTest, FittedOnceAndNotAfterwards) {
  ads_.Frame();
  root_->SetActive(true);
  // Kept as a copy, because Rect() gives access to the live component and would show any later
  // change.
  const glm::vec2 max = Rect().anchorMax;
  ads_.device().SimulateInsets({0, 0, 0, 0});
  // Hiding and showing the root again must not bring a second fit. With the insets gone, one would
  // move the top anchor from 1690 / 1920 to 1770 / 1920.
  root_->SetActive(false);
  root_->SetActive(true);
  ads_.Advance(0.5f);
  EXPECT_EQ(Rect().anchorMax, max);
}

}  // namespace
}  // namespace liftload
