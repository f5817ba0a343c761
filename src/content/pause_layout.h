#pragma once

#include "platform/ref.h"

namespace liftload {

class Button;
class GameObject;
class PauseController;

// The pause screen over a running stage:
//
//   PauseUI   Shade, Card, TextTitle, ButtonResume, ButtonAnswer, ButtonStageSelect
//
// a modal card whose shade keeps touches off the stage while it is open.
class PauseLayout {
 public:
  struct Panel {
    Ref<GameObject> pauseUI;
    Ref<Button> buttonResume;
    Ref<Button> buttonAnswer;
    Ref<Button> buttonStageSelect;
  };

  // The panel under the canvas, hidden.
  static Panel Build(GameObject& canvas);
  // Hands the controller its panel and the stage's own button group, binds the panel's buttons
  // and the stage's pause button to it and shows that button. Call before the scene wakes.
  static void Connect(const Panel& panel, PauseController& controller, Ref<GameObject> stageButtons,
                      Button& buttonPause);
};

}  // namespace liftload
