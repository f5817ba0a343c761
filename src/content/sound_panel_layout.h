#pragma once

#include "platform/ref.h"

namespace liftload {

class Button;
class GameObject;
class Text;

// The sound settings panel, opened over the screen whose sound button was pressed:
//
//   SoundUI
//     ButtonMusic/Text    the music switch; its caption is the music label
//     ButtonEffect/Text   the effects switch; its caption is the effects label
//     ButtonOK
class SoundPanelLayout {
 public:
  struct Built {
    Ref<GameObject> soundUI;
    Ref<Button> buttonMusic;
    Ref<Text> textMusic;
    Ref<Button> buttonEffect;
    Ref<Text> textEffect;
    Ref<Button> buttonOK;
  };

  // Builds the panel under the canvas, hidden.
  static Built Build(GameObject& canvas);
};

}  // namespace liftload
