#pragma once

#include "platform/ref.h"

namespace liftload {

class Button;
class GameObject;
class StageButton;

// The stage select screen over the living building:
//
//   StageSelectUI
//     Card, TextTitle
//     StageButtons             a 5 x 5 grid of the page's buttons, StageButton1 to StageButton25
//       StageButton1/Text      the original stage button; the others are its copies
//     ButtonLeft, ButtonRight  the page buttons
//     ButtonTitle              back to the title
//     ButtonSound, ButtonHelp
class StageSelectLayout {
 public:
  struct Built {
    Ref<GameObject> stageSelectUI;
    Ref<GameObject> rootOfStageButtons;
    Ref<StageButton> originalStageButton;
    Ref<Button> buttonLeft;
    Ref<Button> buttonRight;
    Ref<Button> buttonTitle;
    Ref<Button> buttonSound;
    Ref<Button> buttonHelp;  // shown once the help screen is bound
  };

  // Builds the screen under the canvas, hidden.
  static Built Build(GameObject& canvas);
  // Makes root a stage button: a rounded face, its number "Text", and the tap bound to the
  // StageButton. The screen's copies of the original button are built with this too.
  static void BuildStageButton(GameObject& root);
};

}  // namespace liftload
