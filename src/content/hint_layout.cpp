/*
 * Builds the hint panel as a tree of UI objects under a canvas and wires it to its controller.
 * Build creates the tree and returns references to its root and three buttons; Connect takes that
 * result, so Build has to run first. The labels and the coin row are not in the returned Panel:
 * Connect gives the controller only the root they hang from.
 */
#include "content/hint_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/text.h"
#include "screens/hint_controller.h"

namespace liftload {

namespace {

constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 CARD_SIZE{940.0f, 1040.0f};
constexpr glm::vec2 OFFER_SIZE{800.0f, 160.0f};
// With positions taken as centres, the offer spans y -250 to -90. TextNoCoins (-87 to -17) and the
// coin row (-15 to 95) stack above it with gaps of 3 and 2 units, so changing one height or
// position means rechecking its neighbours.
constexpr glm::vec2 OFFER_POSITION{0.0f, -170.0f};
constexpr UiStyle::CoinRowLook COIN_ROW{.anchor = CENTER,
                                        .size = {600.0f, 110.0f},
                                        .position = {0.0f, 40.0f},
                                        .coinDiameter = 76.0f,
                                        .coinCentre = 70.0f,
                                        .numberSize = {260.0f, 100.0f},
                                        .numberPosition = {-10.0f, 0.0f}};

// The coins available: a gold coin, the number, and the word for coins.
void BuildCoinRow(GameObject& hintUI) {
  GameObject& coin = UiStyle::CoinRow(hintUI, COIN_ROW);
  // Anchored to the row's right edge, so the negative x moves the word inwards.
  UiStyle::Label(coin, "TextUnit", {1.0f, 0.5f}, {200.0f, 100.0f}, {-120.0f, 0.0f},
                 UiStyle::FONT_BODY, UiStyle::INK_SOFT, "COINS");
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
  panel.buttonHint = UiStyle::OfferButton(hintUI, "ButtonHint", CENTER, OFFER_SIZE, OFFER_POSITION);
  Button& movie = UiStyle::OfferButton(hintUI, "ButtonMovie", CENTER, OFFER_SIZE, OFFER_POSITION);
  // Both offers have the same size and position, so one must start inactive or they would overlap.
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
  // This button belongs to the stage, not the panel, so it arrives as its own argument.
  ClickBinding::Bind(buttonShowHint, hint, &HintController::OnClickHint);
  ClickBinding::Bind(panel.buttonHint, hint, &HintController::OnClickGetHint);
  ClickBinding::Bind(panel.buttonMovie, hint, &HintController::OnClickMovie);
  ClickBinding::Bind(panel.buttonResume, hint, &HintController::OnClickResume);
  // Shown last, once its click is bound.
  buttonShowHint.gameObject().SetActive(true);
}

}  // namespace liftload
