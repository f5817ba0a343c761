/*
 * Builds the developer's panel and a separate clear panel, and wires both to the DebugController.
 * Build lays out a strip with a row of four action buttons above a row of three steppers, adds the
 * clear panel as a later sibling so that it draws above the strip, and returns references in
 * Panel. Connect copies the panels and the number texts into the controller and binds the buttons.
 * The two methods share the stepper order, which ties each number to its handler.
 */
#include "content/debug_layout.h"

#include <string>

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/debug_controller.h"

namespace liftload {

namespace {

constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 STRIP_SIZE{1080.0f, 330.0f};
constexpr glm::vec2 ACTION_SIZE{230.0f, 100.0f};
constexpr glm::vec2 STEP_SIZE{80.0f, 80.0f};
constexpr float ACTION_ROW_Y = 250.0f;
constexpr float STEPPER_ROW_Y = 90.0f;
constexpr float STEPPER_SPACING = 350.0f;
constexpr glm::vec4 STRIP_BACK{0.1f, 0.12f, 0.18f, 0.6f};

// Makes a secondary button with a small caption. With a key the caption is left to UiStyle; with
// an empty key the caption argument is written straight into the text, as for "+", "-" and "UI". A
// caption passed along with a key is ignored.
Button& SmallButton(GameObject& parent, const std::string& name, const std::string& key,
                    const std::string& caption, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 position) {
  Button& button = UiStyle::SecondaryButton(parent, name, key, anchor, size, position);
  if (GameObject* label = button.gameObject().Find("Text")) {
    Text* text = label->GetComponent<Text>();
    text->fontSize = UiStyle::FONT_SMALL;
    if (key.empty()) {
      text->text = caption;
    }
  }
  return button;
}

DebugLayout::Stepper BuildStepper(GameObject& strip, const std::string& name,
                                  const std::string& key, float x) {
  // The parts sit on one line inside 330 units: the buttons cover x from -150 to -70 and from 70
  // to 150, the number from -60 to 60, which leaves 10 units on either side of it.
  GameObject& stepper = UiStyle::Element(strip, name, BOTTOM, {330.0f, 150.0f}, {x, STEPPER_ROW_Y});
  UiStyle::Label(stepper, "Caption", {0.5f, 1.0f}, {330.0f, 50.0f}, {0.0f, -20.0f},
                 UiStyle::FONT_SMALL, UiStyle::WHITE, key);
  DebugLayout::Stepper parts;
  parts.buttonMinus =
      SmallButton(stepper, "ButtonMinus", "", "-", CENTER, STEP_SIZE, {-110.0f, -20.0f});
  parts.text = UiStyle::Label(stepper, "Text", CENTER, {120.0f, 80.0f}, {0.0f, -20.0f},
                              UiStyle::FONT_BODY, UiStyle::WHITE);
  parts.buttonPlus =
      SmallButton(stepper, "ButtonPlus", "", "+", CENTER, STEP_SIZE, {110.0f, -20.0f});
  return parts;
}

}  // namespace

DebugLayout::Panel DebugLayout::Build(GameObject& canvas) {
  Panel panel;
  GameObject& debugUI = UiStyle::Panel(canvas, "DebugUI", UiStyle::CLEAR, true);
  panel.debugUI = debugUI;
  // Half the strip's height as the y of its centre puts its lower edge on the bottom of the
  // screen. It is created before the buttons, which are its siblings and therefore draw over it.
  GameObject& strip =
      UiStyle::Element(debugUI, "Strip", BOTTOM, STRIP_SIZE, {0.0f, STRIP_SIZE.y * 0.5f});
  Image& back = strip.AddComponent<Image>();
  back.color = STRIP_BACK;
  back.raycastTarget = false;  // touches beside the buttons still reach the stage

  // Four columns 250 units apart, centred on the anchor: x is -375, -125, 125 and 375. With
  // buttons 230 wide the row covers -490 to 490, inside the strip's 1080.
  const float left = -1.5f * (ACTION_SIZE.x + 20.0f);
  const float step = ACTION_SIZE.x + 20.0f;
  panel.buttonAnswer = SmallButton(debugUI, "ButtonAnswer", "DEBUG_ANSWER", "", BOTTOM, ACTION_SIZE,
                                   {left, ACTION_ROW_Y});
  panel.buttonClear = SmallButton(debugUI, "ButtonClear", "DEBUG_CLEAR", "", BOTTOM, ACTION_SIZE,
                                  {left + step, ACTION_ROW_Y});
  panel.buttonRestart = SmallButton(debugUI, "ButtonRestart", "DEBUG_RESTART", "", BOTTOM,
                                    ACTION_SIZE, {left + 2.0f * step, ACTION_ROW_Y});
  panel.buttonClearUI = SmallButton(debugUI, "ButtonClearUI", "", "UI", BOTTOM, ACTION_SIZE,
                                    {left + 3.0f * step, ACTION_ROW_Y});

  panel.steppers[0] = BuildStepper(debugUI, "Elevators", "DEBUG_ELEVATORS", -STEPPER_SPACING);
  panel.steppers[1] = BuildStepper(debugUI, "Characters", "DEBUG_CHARACTERS", 0.0f);
  panel.steppers[2] = BuildStepper(debugUI, "Decimals", "DEBUG_DECIMALS", STEPPER_SPACING);

  GameObject& clearUI = UiStyle::Panel(canvas, "ClearUI", UiStyle::CLEAR);
  panel.clearUI = clearUI;
  UiStyle::Card(clearUI, "Card", CENTER, {700.0f, 400.0f}, {0.0f, 300.0f}, UiStyle::CREAM);
  UiStyle::Label(clearUI, "TextClear", CENTER, {640.0f, 120.0f}, {0.0f, 380.0f},
                 UiStyle::FONT_HEADING, UiStyle::ORANGE, "DEBUG_CLEAR")
      .bold = true;
  panel.buttonClearRestart = SmallButton(clearUI, "ButtonRestart", "DEBUG_RESTART", "", CENTER,
                                         ACTION_SIZE, {0.0f, 220.0f});
  return panel;
}

void DebugLayout::Connect(const Panel& panel, DebugController& controller,
                          Ref<StageSelectController> stageSelectController) {
  controller.stageSelectController = stageSelectController;
  controller.clearUI = panel.clearUI;
  controller.debugUI = panel.debugUI;
  controller.textElevators = panel.steppers[0].text;
  controller.textCharacters = panel.steppers[1].text;
  controller.textDecimals = panel.steppers[2].text;
  Ref<DebugController> debug(controller);
  ClickBinding::Bind(panel.buttonAnswer, debug, &DebugController::OnClickAnswer);
  ClickBinding::Bind(panel.buttonClear, debug, &DebugController::OnClickClear);
  ClickBinding::Bind(panel.buttonRestart, debug, &DebugController::OnClickRestart);
  ClickBinding::Bind(panel.buttonClearUI, debug, &DebugController::Clear);
  ClickBinding::Bind(panel.buttonClearRestart, debug, &DebugController::OnClickRestart);
  using StepHandler = void (DebugController::*)(int32_t);
  // The order must match the one in which Build fills the steppers, because the loop below pairs
  // them by index alone: index 1 is Characters in both. The shared signature lets one kind of
  // binding pass -1 for the minus button and +1 for the plus button.
  const std::array<StepHandler, STEPPERS> handlers{&DebugController::OnClickElevators,
                                                   &DebugController::OnClickCharacters,
                                                   &DebugController::OnClickDecimals};
  for (int i = 0; i < STEPPERS; ++i) {
    const Stepper& stepper = panel.steppers[static_cast<size_t>(i)];
    ClickBinding::Bind(stepper.buttonMinus, debug, handlers[static_cast<size_t>(i)], -1);
    ClickBinding::Bind(stepper.buttonPlus, debug, handlers[static_cast<size_t>(i)], +1);
  }
}

}  // namespace liftload
