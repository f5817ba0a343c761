#pragma once

#include <utility>
#include <vector>

#include "platform/ref.h"

namespace liftload {

class Animator;
class Button;
class GameObject;
class HelpAnimation;
class HelpController;

// The help panel, over the screen that opened it:
//
//   HelpUI
//     Shade, Card, TextTitle
//     Scroll View                  a horizontal scroll view; its pages are turned only by the
//       Content                    buttons (nothing on them catches a drag)
//         Page1                    TextRules, TextKeysTitle, TextKeys (the key map)
//         Page2                    TextExample and the animated Example: Floor, Elevator1 and
//                                  Elevator2 (each with its Door), Elevator1HUD/Text,
//                                  Elevator2HUD/Text, Character (Head, Body, TextCharHUD)
//     ButtonLeft, ButtonRight      the page buttons
//     ButtonOK                     closes the panel
class HelpLayout {
 public:
  struct Panel {
    Ref<GameObject> helpUI;
    Ref<Button> buttonLeft;
    Ref<Button> buttonRight;
    Ref<Button> buttonOK;
    std::vector<Ref<Animator>> animators;  // stopped until the example's page shows
    Ref<HelpAnimation> helpAnimation;
  };
  // A screen's help button and the screen it hides while help is open.
  using Opener = std::pair<Ref<Button>, Ref<GameObject>>;

  // The panel under the canvas, hidden.
  static Panel Build(GameObject& canvas);
  // Hands the controller its panel, binds the panel's buttons and every opener to it and shows
  // the openers. Call before the scene wakes.
  static void Connect(const Panel& panel, HelpController& controller,
                      const std::vector<Opener>& openers);

 private:
  static void BuildRulesPage(GameObject& page);
  static void BuildExamplePage(GameObject& page, Panel& panel);
};

}  // namespace liftload
