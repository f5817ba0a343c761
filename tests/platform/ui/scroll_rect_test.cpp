/*
 * Moves a 2000-wide content behind a 1000-wide viewport, by setting the normalized position or by
 * dragging, and reads the result from the content's left edge on the screen. Position 0 shows the
 * left end and 1 the right end, with 2000 - 1000 = 1000 units of travel between them.
 */
#include "platform/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "platform/ui/rect_mask_2d.h"
#include "ui_fixture.h"

namespace liftload {
namespace {

// The help pages: a 1000-wide viewport and two pages side by side in a 2000-wide content.
class ScrollRectTest : public ::testing::Test {
 protected:
  ScrollRectTest() {
    view = &ui.Element("Scroll View", nullptr, {1000, 600});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    scroll = &view->AddComponent<ScrollRect>();
    GameObject& contentObject = ui.Element("Content", view, {2000, 600});
    content = contentObject.GetComponent<RectTransform>();
    // Anchor and pivot both sit on the left edge, so at position zero the left edges of content
    // and viewport coincide.
    content->Place({0, 0.5f}, {2000, 600}, {0, 0}, {0, 0.5f});
    scroll->content = content;
  }

  float ContentLeft() const { return content->ScreenRect().x; }

  UIFixture ui;
  GameObject* view = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheFirstToTheLastPage) {
  struct Case {
    float position;
    float left;  // screen x of the content's left edge; the viewport starts at 40
    float read;
  };
  // A quarter of the travel puts the edge at 40 - 250 = -210. Values outside 0 to 1 are held at
  // the ends.
  for (const Case& c : {Case{0.0f, 40, 0.0f}, Case{1.0f, -960, 1.0f}, Case{0.25f, -210, 0.25f},
                        Case{1.5f, -960, 1.0f}, Case{-1.0f, 40, 0.0f}}) {
    scroll->SetHorizontalNormalizedPosition(c.position);
    EXPECT_FLOAT_EQ(c.left, ContentLeft()) << c.position;
    EXPECT_FLOAT_EQ(c.read, scroll->horizontalNormalizedPosition()) << c.position;
  }
}

TEST_F(ScrollRectTest, SameNormalizedPositionOnADifferentScreen) {
  ui.device.SetScreenSize({540, 960});
  scroll->SetHorizontalNormalizedPosition(1.0f);
  // At half scale the viewport starts at 20 and the travel is 500 pixels.
  EXPECT_FLOAT_EQ(-480.0f, ContentLeft());
  EXPECT_FLOAT_EQ(1.0f, scroll->horizontalNormalizedPosition());
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithTheFingerAndStopsAtTheEnds) {
  ui.Press({800, 960});
  ui.Move({700, 960});  // the drag begins here
  ui.Move({300, 960});
  // Distance counts from where the drag began, 700 - 300 = 400, not from the press at 800.
  EXPECT_FLOAT_EQ(40.0f - 400.0f, ContentLeft());
  EXPECT_FLOAT_EQ(0.4f, scroll->horizontalNormalizedPosition());
  ui.Move({-900, 960});  // far past the last page
  EXPECT_FLOAT_EQ(1.0f, scroll->horizontalNormalizedPosition());
  ui.Release({-900, 960});
  EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollRectTest, ContentThatFitsDoesNotMove) {
  // Narrower than the viewport, so there is no travel and the position reads 0 whatever was set.
  content->sizeDelta = {800, 600};
  scroll->SetHorizontalNormalizedPosition(1.0f);
  EXPECT_FLOAT_EQ(40.0f, ContentLeft());
  EXPECT_FLOAT_EQ(0.0f, scroll->horizontalNormalizedPosition());
}

}  // namespace
}  // namespace liftload
