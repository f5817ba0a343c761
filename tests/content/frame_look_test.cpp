// The game's look as a window would draw it, read from the frame the headless device was
// given: which panels cast a shadow, what a locked button looks like, how a label is written.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "content/palette.h"
#include "content/ui_style.h"
#include "platform/render/frame.h"
#include "platform/ui/rect_transform.h"
#include "screens/stage_button.h"
#include "screens/stage_select_controller.h"
#include "screens/title_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

class FrameLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.Build();
    game_.device().KeepFrames();
    game_.Advance(3.0f);  // past the splash, the title settled
  }

  const Frame& Presented() {
    const Frame* frame = game_.device().lastFrame();
    if (frame == nullptr) {
      throw std::runtime_error("no frame presented");
    }
    return *frame;
  }
  // The quad drawn over the element's rectangle in that shape, the topmost where there are
  // several.
  std::optional<UiQuad> QuadOver(const std::string& path, UiQuad::Shape shape) {
    Rect rect = RectTransform::Of(game_.Element(path)).ScreenRect();
    std::optional<UiQuad> found;
    for (const UiQuad& quad : Presented().ui) {
      if (quad.shape == shape && quad.rect == rect) {
        found = quad;
      }
    }
    return found;
  }

  GameTestScene game_;
};

constexpr const char* START = "Canvas/TitleUI/Buttons/ButtonStart";

TEST_F(FrameLookTest, ARaisedButtonCastsTheStylesShadow) {
  std::optional<UiQuad> face = QuadOver(START, UiQuad::Shape::RoundedRect);
  ASSERT_TRUE(face.has_value());
  EXPECT_EQ(face->color, UiStyle::ORANGE);
  ASSERT_TRUE(face->shadow.has_value());
  // The canvas is the screen's size: canvas units are pixels.
  EXPECT_EQ(*face->shadow, UiStyle::RAISED);
  EXPECT_GT(face->cornerRadius, 0.0f);
}

TEST_F(FrameLookTest, TheSeeThroughLogoCardLiesFlat) {
  std::optional<UiQuad> card = QuadOver("Canvas/TitleUI/LogoCard", UiQuad::Shape::RoundedRect);
  ASSERT_TRUE(card.has_value());
  EXPECT_FLOAT_EQ(card->color.a, 0.9f);
  EXPECT_FALSE(card->shadow.has_value());
}

TEST_F(FrameLookTest, TheLogoIsARunInItsStyle) {
  std::optional<UiQuad> logo = QuadOver("Canvas/TitleUI/TextLogo", UiQuad::Shape::Text);
  ASSERT_TRUE(logo.has_value());
  EXPECT_EQ(logo->run.text, "Lift Load");
  EXPECT_EQ(logo->run.pixelSize, UiStyle::FONT_LOGO);
  EXPECT_TRUE(logo->run.bold);
  EXPECT_EQ(logo->run.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(logo->color, UiStyle::ORANGE);
  EXPECT_FALSE(logo->shadow.has_value());
}

TEST_F(FrameLookTest, ALockedStageButtonIsGreyAndFlat) {
  StageSelectController& screen = *game_.built().stageSelectController;
  game_.built().titleController->titleUI->SetActive(false);
  screen.ShowStageSelect(-1);
  game_.Frame();
  Rect open = RectTransform::Of(screen.stageButtons[0]->gameObject()).ScreenRect();
  Rect locked = RectTransform::Of(screen.stageButtons[1]->gameObject()).ScreenRect();
  std::optional<UiQuad> openFace;
  std::optional<UiQuad> lockedFace;
  std::optional<UiQuad> lockedNumber;
  for (const UiQuad& quad : Presented().ui) {
    if (quad.rect == open && quad.shape == UiQuad::Shape::RoundedRect) {
      openFace = quad;
    } else if (quad.rect == locked && quad.shape == UiQuad::Shape::RoundedRect) {
      lockedFace = quad;
    } else if (locked.Contains(quad.rect.center()) && quad.shape == UiQuad::Shape::Text) {
      lockedNumber = quad;
    }
  }
  ASSERT_TRUE(openFace && lockedFace && lockedNumber);
  EXPECT_EQ(openFace->color, StageButton::COLOR_OPEN);
  EXPECT_TRUE(openFace->shadow.has_value());
  // The dimmed grey under the locked tint (three quarters opaque), washed a little lighter:
  // grey g goes to g + (0.9 g + 0.08 - g) * 0.65.
  const float grey = 0.3f + (0.3f * 0.9f + 0.08f - 0.3f) * 0.65f;
  EXPECT_NEAR(lockedFace->color.r, grey, 1e-5f);
  EXPECT_NEAR(lockedFace->color.g, grey, 1e-5f);
  EXPECT_NEAR(lockedFace->color.b, grey, 1e-5f);
  EXPECT_FLOAT_EQ(lockedFace->color.a, 0.75f);
  EXPECT_FALSE(lockedFace->shadow.has_value()) << "it would show through the face";
  EXPECT_EQ(lockedNumber->run.text, "2");
  EXPECT_LT(lockedNumber->color.r, 1.0f) << "the white number is washed too";
  EXPECT_FLOAT_EQ(lockedNumber->color.a, 1.0f);
}

TEST_F(FrameLookTest, TheSceneIsLitByTheDaylightAndSeenByTheMainCamera) {
  const Frame& frame = Presented();
  EXPECT_EQ(frame.light, Palette::Daylight());
  ASSERT_EQ(frame.cameras.size(), 1u) << "the UI camera draws no meshes";
  EXPECT_GT(frame.cameras[0].itemCount, 0u);
}

}  // namespace
}  // namespace liftload
