/*
 * Measures laid-out text against the rectangles around it, with the game built once per language.
 * SetUp builds the scene and runs a first frame; Show switches on one element and runs another, so
 * that sizes are read from a screen that is on display. Each test then passes its text through
 * ExpectFits and adds how the text's box sits in its card or button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/game_object.h"
#include "platform/placeholder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/localize.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// The texts that used to run past their cards, in both languages, on the canvas of a phone.
class TextFitTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    game_ = std::make_unique<GameTestScene>(GetParam(), glm::ivec2(1080, 1920));
    game_->Build();
    game_->Frame();
  }

  // Switches on the parents as well, up to the root, since an element under a hidden panel would
  // stay hidden. The frame runs before the return, so callers can measure at once.
  GameObject& Show(const std::string& path) {
    GameObject& object = game_->Element(path);
    for (GameObject* at = &object; at != nullptr; at = at->parent()) {
      at->SetActive(true);
    }
    game_->Frame();
    return object;
  }

  static Text& TextOf(GameObject& object) { return *object.GetComponent<Text>(); }
  static Rect Box(GameObject& object) { return RectTransform::Of(object).ScreenRect(); }

  std::unique_ptr<GameTestScene> game_;
};

// Every line as narrow as the text's rectangle, and all of them as low.
void ExpectFits(const Text& text, const Rect& box) {
  const TextLayout& layout = text.Layout();
  EXPECT_TRUE(layout.fits) << text.text;
  // The layout is in canvas units and the box in pixels; they compare directly because the
  // fixture's screen is 1080 wide, the canvas's own measure.
  EXPECT_LE(layout.width, box.width + 0.5f) << text.text;
  EXPECT_LE(layout.height, box.height + 0.5f) << text.text;
}

TEST_P(TextFitTest, TheInfoTextStaysInItsCard) {
  GameObject& info = Show("Canvas/InfoUI/TextInfo");
  ExpectFits(TextOf(info), Box(info));
  const Rect card = Box(game_->Element("Canvas/InfoUI/Card"));
  EXPECT_GE(Box(info).x, card.x);
  EXPECT_LE(Box(info).x + Box(info).width, card.x + card.width);
}

TEST_P(TextFitTest, AThreeDigitStageNumberStaysInsideItsButton) {
  GameObject& grid = Show("Canvas/StageSelectUI/StageButtons");
  ASSERT_GT(grid.childCount(), 0);
  GameObject& button = *grid.GetChild(0);
  GameObject& number = *button.Find("Text");
  // No frame runs between this and the check, so the test relies on Layout() working from the
  // current text.
  TextOf(number).text = "300";
  ExpectFits(TextOf(number), Box(number));
  const Rect face = Box(button);
  EXPECT_GT(Box(number).x, face.x);
  EXPECT_LT(Box(number).x + Box(number).width, face.x + face.width);
}

// "Stage 213 Clear!" keeps a margin to its card; on a replay, with no coins to show, the card
// wraps the title with no empty band below it.
TEST_P(TextFitTest, TheResultTitleFitsItsCardFirstClearAndReplay) {
  GameObject& title = Show("Canvas/StageClearUI/TextStageClear");
  TextOf(title).text = Placeholder::Replace(Localize::TextOf("STAGE_CLEAR"), "213");
  GameObject& card = game_->Element("Canvas/StageClearUI/TitleCard");
  GameObject& coins = game_->Element("Canvas/StageClearUI/Coins");
  const float scale = RectTransform::Of(card).ScreenScale().x;  // pixels per canvas unit

  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay" : "first clear");
    // The coins tell the two cases apart; the frame after it lets the card take its new shape
    // before it is measured.
    coins.SetActive(!replay);
    game_->Frame();
    const Rect box = Box(title);
    const Rect around = Box(card);
    ExpectFits(TextOf(title), box);
    // Layout widths need the scale to compare with pixel rectangles. At scale 1 a card of 900 and
    // a text of 820 leave (900 - 820) / 2 = 40 on each side, which just passes.
    const float textWidth = TextOf(title).Layout().width * scale;
    EXPECT_GE((around.width - textWidth) * 0.5f, 40.0f * scale) << "the title nearly touches";
    const float below = (around.y + around.height) - (box.y + box.height);
    const float above = box.y - around.y;
    if (replay) {
      EXPECT_NEAR(below, above, 1.0f) << "the title sits in the middle of its card";
      EXPECT_LE(below, 30.0f * scale) << "an empty band under the title";
    } else {
      // The coins start below the title, with half a pixel allowed for rounding, and the card ends
      // at most 30 units under them.
      EXPECT_GT(Box(coins).y, box.y + box.height - 0.5f);
      EXPECT_LE((around.y + around.height) - (Box(coins).y + Box(coins).height), 30.0f * scale);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("en", "ja"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace liftload
