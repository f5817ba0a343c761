#include "screens/screen_shade.h"

#include <gtest/gtest.h>

#include "backends/headless/headless_device.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace liftload {
namespace {

struct InsetCase {
  const char* name;
  glm::ivec2 screen;
  glm::vec2 anchorMin;  // of the safe area the panel lies in
  glm::vec2 anchorMax;
};

class ScreenShadeTest : public ::testing::TestWithParam<InsetCase> {};

// A panel inside the safe area (below a banner, above the home bar, beside a notch): its shade
// covers the whole screen, so that no strip around the card stays bright.
TEST_P(ScreenShadeTest, CoversTheWholeScreenWhateverThePanelsArea) {
  const InsetCase& c = GetParam();
  HeadlessDevice device(c.screen);
  Engine engine(device);
  Scene& scene = engine.scene();
  GameObject& canvasObject = scene.CreateObject("Canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
  GameObject& safe = scene.CreateObject("Safe", &canvasObject);
  RectTransform::Of(safe).Stretch(c.anchorMin, c.anchorMax);
  GameObject& panel = scene.CreateObject("Panel", &safe);
  RectTransform::Of(panel).Stretch();
  GameObject& shade = scene.CreateObject("Shade", &panel);
  RectTransform::Of(shade).Stretch();
  shade.AddComponent<Image>();
  shade.AddComponent<ScreenShade>();

  engine.Step();

  const Rect covered = RectTransform::Of(shade).ScreenRect();
  const Rect whole = canvas.rectTransform().ScreenRect();
  EXPECT_NEAR(covered.x, whole.x, 0.5f);
  EXPECT_NEAR(covered.y, whole.y, 0.5f);
  EXPECT_NEAR(covered.width, whole.width, 0.5f);
  EXPECT_NEAR(covered.height, whole.height, 0.5f);
  EXPECT_NEAR(whole.width, static_cast<float>(c.screen.x), 0.5f);
  EXPECT_NEAR(whole.height, static_cast<float>(c.screen.y), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenShadeTest,
    ::testing::Values(InsetCase{"BannerAndHomeBar", {1080, 1920}, {0.0f, 0.03f}, {1.0f, 0.92f}},
                      InsetCase{"PhoneNotchAtTheTop", {390, 844}, {0.0f, 0.04f}, {1.0f, 0.85f}},
                      InsetCase{"SideInsets", {540, 960}, {0.05f, 0.0f}, {0.95f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace liftload
