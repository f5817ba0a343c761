#include "content/hint_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/hint_controller.h"

namespace liftload {

namespace {

constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 CARD_SIZE{940.0f, 1040.0f};
constexpr glm::vec2 OFFER_SIZE{800.0f, 160.0f};
constexpr glm::vec2 OFFER_POSITION{0.0f, -170.0f};
constexpr glm::vec4 COIN_GOLD{1.0f, 0.78f, 0.2f, 1.0f};

// The coins available: a gold coin, the number, and the word for coins.
void BuildCoinRow(GameObject& hintUI) {
  GameObject& coin = UiStyle::Element(hintUI, "Coin", CENTER, {600.0f, 110.0f}, {0.0f, 40.0f});
  Image& back = coin.AddComponent<Image>();
  back.color = UiStyle::CARD;
  UiStyle::Round(back, 55.0f);
  back.raycastTarget = false;
  GameObject& icon = UiStyle::Element(coin, "Icon", {0.0f, 0.5f}, {76.0f, 76.0f}, {70.0f, 0.0f});
  Image& gold = icon.AddComponent<Image>();
  gold.color = COIN_GOLD;
  UiStyle::Round(gold, 38.0f);
  gold.raycastTarget = false;
  UiStyle::Label(coin, "Text", CENTER, {260.0f, 100.0f}, {-10.0f, 0.0f}, UiStyle::FONT_HEADING,
                 UiStyle::INK)
      .bold = true;
  UiStyle::Label(coin, "TextUnit", {1.0f, 0.5f}, {200.0f, 100.0f}, {-120.0f, 0.0f},
                 UiStyle::FONT_BODY, UiStyle::INK_SOFT, "COINS");
}

Button& OfferButton(GameObject& hintUI, const char* name) {
  Button& button = UiStyle::PrimaryButton(hintUI, name, "", CENTER, OFFER_SIZE, OFFER_POSITION);
  if (GameObject* caption = button.gameObject().Find("Text")) {
    caption->GetComponent<Text>()->fontSize = UiStyle::FONT_BODY;
  }
  return button;
}

}  // namespace

HintLayout::Panel HintLayout::Build(GameObject& canvas) {
  Panel panel;
  GameObject& hintUI = UiStyle::Panel(canvas, "HintUI", UiStyle::CLEAR);
  panel.hintUI = hintUI;
  UiStyle::Shade(hintUI);
  UiStyle::Card(hintUI, "Card", CENTER, CARD_SIZE, {0.0f, 0.0f}, UiStyle::CREAM);
  UiStyle::Label(hintUI, "TextTitle", CENTER, {860.0f, 130.0f}, {0.0f, 390.0f}, UiStyle::FONT_TITLE,
                 UiStyle::ORANGE, "HINT_TITLE")
      .bold = true;
  UiStyle::Label(hintUI, "TextMessage", CENTER, {860.0f, 200.0f}, {0.0f, 220.0f},
                 UiStyle::FONT_SMALL, UiStyle::INK, "HINT_MESSAGE");
  BuildCoinRow(hintUI);
  // Between the coins and the greyed hint button: why it cannot be pressed.
  UiStyle::Label(hintUI, "TextNoCoins", CENTER, {860.0f, 70.0f}, {0.0f, -52.0f},
                 UiStyle::FONT_SMALL, UiStyle::ORANGE, "NO_COINS_MESSAGE")
      .gameObject()
      .SetActive(false);
  panel.buttonHint = OfferButton(hintUI, "ButtonHint");
  Button& movie = OfferButton(hintUI, "ButtonMovie");
  movie.gameObject().SetActive(false);
  panel.buttonMovie = movie;
  panel.buttonResume = UiStyle::SecondaryButton(hintUI, "ButtonResume", "CLOSE", CENTER,
                                                UiStyle::BUTTON_MEDIUM, {0.0f, -360.0f});
  return panel;
}

void HintLayout::Connect(const Panel& panel, HintController& controller,
                         Ref<GameObject> stageButtons, Button& buttonShowHint) {
  controller.hintUI = panel.hintUI;
  controller.buttons = stageButtons;
  Ref<HintController> hint(controller);
  ClickBinding::Bind(buttonShowHint, hint, &HintController::OnClickHint);
  ClickBinding::Bind(panel.buttonHint, hint, &HintController::OnClickGetHint);
  ClickBinding::Bind(panel.buttonMovie, hint, &HintController::OnClickMovie);
  ClickBinding::Bind(panel.buttonResume, hint, &HintController::OnClickResume);
  buttonShowHint.gameObject().SetActive(true);
}

}  // namespace liftload
