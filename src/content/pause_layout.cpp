/*
 * Lays out the pause screen and connects it to its controller. Build creates the card with its
 * title and three buttons and returns references to them. Connect then gives the controller the
 * panel root and the stage's button group, and binds those three buttons and the stage's pause
 * button to its click methods.
 */
#include "content/pause_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/text.h"
#include "screens/pause_controller.h"

namespace liftload {

namespace {

constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 CARD_SIZE{900.0f, 860.0f};
// Wide enough for the English caption; a Japanese game narrows it (PauseController).
constexpr glm::vec2 ANSWER_SIZE{640.0f, 130.0f};

// The two ways out of the stage read smaller than the way back into it.
Button& SmallCaption(Button& button) {
  // A button without a child called Text keeps its font size; a child of that name must carry a
  // Text component.
  if (GameObject* caption = button.gameObject().Find("Text")) {
    caption->GetComponent<Text>()->fontSize = UiStyle::FONT_BODY;
  }
  // Returning the same button lets the call wrap a button's construction inside the assignment to
  // the panel.
  return button;
}

}  // namespace

PauseLayout::Panel PauseLayout::Build(GameObject& canvas) {
  Panel panel;
  GameObject& pauseUI = UiStyle::Panel(canvas, "PauseUI", UiStyle::CLEAR);
  panel.pauseUI = pauseUI;
  UiStyle::Shade(pauseUI);
  UiStyle::Card(pauseUI, "Card", CENTER, CARD_SIZE, {0.0f, 0.0f}, UiStyle::CREAM);
  UiStyle::Label(pauseUI, "TextTitle", CENTER, {820.0f, 130.0f}, {0.0f, 290.0f},
                 UiStyle::FONT_TITLE, UiStyle::INK, "PAUSE_TITLE")
      .bold = true;
  panel.buttonResume = UiStyle::PrimaryButton(pauseUI, "ButtonResume", "RESUME", CENTER,
                                              UiStyle::BUTTON_WIDE, {0.0f, 90.0f});
  // The offsets step down the card from 90 to -100 and -270, so a taller button or another row
  // means moving its neighbours too.
  panel.buttonAnswer = SmallCaption(UiStyle::SecondaryButton(pauseUI, "ButtonAnswer", "SHOW_ANSWER",
                                                             CENTER, ANSWER_SIZE, {0.0f, -100.0f}));
  panel.buttonStageSelect = SmallCaption(UiStyle::SecondaryButton(
      pauseUI, "ButtonStageSelect", "GIVE_UP", CENTER, ANSWER_SIZE, {0.0f, -270.0f}));
  return panel;
}

void PauseLayout::Connect(const Panel& panel, PauseController& controller,
                          Ref<GameObject> stageButtons, Button& buttonPause) {
  controller.pauseUI = panel.pauseUI;
  controller.buttons = stageButtons;
  Ref<PauseController> pause(controller);
  ClickBinding::Bind(buttonPause, pause, &PauseController::OnClickPause);
  ClickBinding::Bind(panel.buttonResume, pause, &PauseController::OnClickResume);
  ClickBinding::Bind(panel.buttonAnswer, pause, &PauseController::OnClickAnswer);
  ClickBinding::Bind(panel.buttonStageSelect, pause, &PauseController::OnClickStageSelect);
  // Comes last, so that the pause button is already bound when it appears.
  buttonPause.gameObject().SetActive(true);
}

}  // namespace liftload
