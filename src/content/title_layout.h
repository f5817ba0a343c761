#pragma once

#include "platform/ref.h"

namespace liftload {

class Button;
class GameObject;
class Text;
class Toggle;

// The title screen over the living building, with its settings and information panels:
//
//   TitleUI                      the title: logo and "Buttons"
//     Buttons                    hidden while a panel is open
//       ButtonStart, ButtonConfig, ButtonInfo, ButtonSound,
//       ButtonHelp, ButtonCollection   (shown once their screens are bound)
//   ConfigUI                     settings: "ToggleKG" and "ToggleLB" in one group, "ButtonOK"
//   InfoUI                       about the game, its version, the store and share buttons,
//                                "ButtonOK"
class TitleLayout {
 public:
  struct Built {
    Ref<GameObject> titleUI;
    Ref<GameObject> configUI;
    Ref<GameObject> infoUI;
    Ref<Button> buttonStart;
    Ref<Button> buttonConfig;
    Ref<Button> buttonInfo;
    Ref<Button> buttonSound;
    Ref<Button> buttonHelp;
    Ref<Button> buttonCollection;
    Ref<Toggle> toggleKG;
    Ref<Toggle> toggleLB;
    Ref<Button> buttonConfigOK;
    Ref<Text> textVersion;
    Ref<Button> buttonReview;
    Ref<Button> buttonShare;
    Ref<Button> buttonApps;
    Ref<Button> buttonInfoOK;
  };

  // Builds the three panels under the canvas, all hidden.
  static Built Build(GameObject& canvas);

 private:
  static void BuildTitle(GameObject& canvas, Built& built);
  static void BuildConfig(GameObject& canvas, Built& built);
  static void BuildInfo(GameObject& canvas, Built& built);
};

}  // namespace liftload
