#pragma once

#include "platform/ref.h"

namespace liftload {

class Button;
class GameObject;
class QuitController;

// The question over the title screen before the game quits:
//
//   QuitUI   Shade, Card, TextTitle, ButtonQuit, ButtonQuitCancel
class QuitLayout {
 public:
  struct Panel {
    Ref<GameObject> quitUI;
    Ref<Button> buttonQuit;
    Ref<Button> buttonCancel;
  };

  // The panel under the canvas, hidden.
  static Panel Build(GameObject& canvas);
  // Hands the controller its panel and binds the panel's buttons to it.
  static void Connect(const Panel& panel, QuitController& controller);
};

}  // namespace liftload
