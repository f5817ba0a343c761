#pragma once

#include "platform/ref.h"

namespace liftload {

class Button;
class GameObject;
class HintController;

// The hint screen over a running stage:
//
//   HintUI   Shade, Card, TextTitle, TextMessage, Coin/Text (the coins available),
//            ButtonHint/Text, ButtonMovie/Text, ButtonResume
//
// The two offer buttons share one place: the screen shows one of them at a time.
class HintLayout {
 public:
  struct Panel {
    Ref<GameObject> hintUI;
    Ref<Button> buttonHint;
    Ref<Button> buttonMovie;
    Ref<Button> buttonResume;
  };

  // The panel under the canvas, hidden.
  static Panel Build(GameObject& canvas);
  // Hands the controller its panel and the stage's own button group, binds the panel's buttons
  // and the stage's hint button to it and shows that button. Call before the scene wakes.
  static void Connect(const Panel& panel, HintController& controller, Ref<GameObject> stageButtons,
                      Button& buttonShowHint);
};

}  // namespace liftload
