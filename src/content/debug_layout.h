#pragma once

#include <array>

#include "platform/ref.h"

namespace liftload {

class Button;
class DebugController;
class GameObject;
class StageSelectController;
class Text;

// The developer's panel of a run with --debug: a strip along the bottom of the screen, above
// every other panel, that lets touches through wherever it has no button:
//
//   DebugUI   ButtonAnswer, ButtonClear, ButtonRestart, ButtonClearUI,
//             Elevators/Text, Characters/Text, Decimals/Text (each with ButtonMinus, ButtonPlus)
//   ClearUI   TextClear, ButtonRestart   (shown by the panel's ButtonClearUI)
class DebugLayout {
 public:
  // The three steppers, in the order elevators, characters, decimals.
  static constexpr int STEPPERS = 3;

  struct Stepper {
    Ref<Text> text;
    Ref<Button> buttonMinus;
    Ref<Button> buttonPlus;
  };

  struct Panel {
    Ref<GameObject> debugUI;
    Ref<Button> buttonAnswer;
    Ref<Button> buttonClear;
    Ref<Button> buttonRestart;
    Ref<Button> buttonClearUI;
    std::array<Stepper, STEPPERS> steppers;
    Ref<GameObject> clearUI;
    Ref<Button> buttonClearRestart;
  };

  // The strip, shown, and the clear panel, hidden, under the canvas; build them last so that
  // they are drawn over everything.
  static Panel Build(GameObject& canvas);
  // Hands the controller its panel and texts and binds every button. Call before the scene
  // wakes.
  static void Connect(const Panel& panel, DebugController& controller,
                      Ref<StageSelectController> stageSelectController);
};

}  // namespace liftload
