/*
 * Lays out the quit question and binds its two answers to the controller. Build returns the
 * references that Connect needs, so it runs first. Connect binds no button that opens the panel;
 * it only hands over the root and the two answers.
 */
#include "content/quit_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/text.h"
#include "screens/quit_controller.h"

namespace liftload {

namespace {

constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 CARD_SIZE{900.0f, 560.0f};
// With centred pivots, 380 wide buttons at -205 and 205 span -395 to -15 and 15 to 395. That
// leaves a gap of 30 between them and a margin of 55 to the edges of the 900 wide card.
constexpr glm::vec2 BUTTON_SIZE{380.0f, 130.0f};

}  // namespace

QuitLayout::Panel QuitLayout::Build(GameObject& canvas) {
  Panel panel;
  GameObject& quitUI = UiStyle::Panel(canvas, "QuitUI", UiStyle::CLEAR);
  panel.quitUI = quitUI;
  UiStyle::Shade(quitUI);
  UiStyle::Card(quitUI, "Card", CENTER, CARD_SIZE, {0.0f, 0.0f}, UiStyle::CREAM);
  UiStyle::Label(quitUI, "TextTitle", CENTER, {820.0f, 130.0f}, {0.0f, 150.0f},
                 UiStyle::FONT_BUTTON, UiStyle::INK, "QUIT_QUESTION")
      .bold = true;
  panel.buttonCancel = UiStyle::PrimaryButton(quitUI, "ButtonQuitCancel", "CANCEL", CENTER,
                                              BUTTON_SIZE, {-205.0f, -110.0f});
  panel.buttonQuit = UiStyle::SecondaryButton(quitUI, "ButtonQuit", "QUIT", CENTER, BUTTON_SIZE,
                                              {205.0f, -110.0f});
  return panel;
}

void QuitLayout::Connect(const Panel& panel, QuitController& controller) {
  controller.quitUI = panel.quitUI;
  Ref<QuitController> quit(controller);
  ClickBinding::Bind(panel.buttonQuit, quit, &QuitController::OnClickQuit);
  ClickBinding::Bind(panel.buttonCancel, quit, &QuitController::OnClickCancel);
}

}  // namespace liftload
