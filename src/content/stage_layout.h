#pragma once

#include <array>
#include <string>

#include "platform/ref.h"

namespace liftload {

class Button;
class CoinCounter;
class GameObject;
class RectTransform;
class Text;

// The stage's UI. Labels sit under the panels (created first, drawn first):
//
//   ElevatorLabels/LoadLabel0..5        the elevators' load labels, hidden until a stage:
//                                       Outline, Chip, Text, Alert (overload shown by more
//                                       than colour)
//   Characters                          the characters' weight labels (Selected, Chip, Text,
//                                       Lock), drawn over the load labels
//
// and the panels above everything of the stage:
//
//   StageUI            TextStage (the stage title), Buttons/ButtonPause, Buttons/ButtonHint
//   StageClearUI       TextStageClear, Coins/Text, ButtonNextStage/Text, ButtonStageSelect,
//                      ButtonReview, ButtonShare, ButtonApps
//   BreakUI            TextClear, TextEnjoy, ButtonClose, ButtonReview, ButtonShare, ButtonApps
class StageLayout {
 public:
  static constexpr int ELEVATOR_COUNT = 6;

  struct Labels {
    Ref<GameObject> elevatorLabels;
    std::array<Ref<RectTransform>, ELEVATOR_COUNT> loadLabels;
    Ref<GameObject> characterLabels;
  };

  struct Panels {
    Ref<GameObject> stageUI;
    Ref<Text> textStage;
    Ref<GameObject> stageButtons;  // "Buttons": the pause and hint buttons
    Ref<Button> buttonPause;
    Ref<Button> buttonHint;
    Ref<CoinCounter> coinCounter;  // "Coins": the coins available

    Ref<GameObject> stageClearUI;
    Ref<Text> textStageClear;
    Ref<GameObject> coins;
    Ref<Button> buttonNextStage;
    Ref<Button> buttonStageSelect;
    Ref<Button> buttonReview;
    Ref<Button> buttonShare;
    Ref<Button> buttonApps;

    Ref<GameObject> breakUI;
    Ref<Button> buttonBreakClose;
    Ref<Button> buttonBreakReview;
    Ref<Button> buttonBreakShare;
    Ref<Button> buttonBreakApps;
  };

  // The label layers under the canvas; build them before any panel.
  static Labels BuildLabels(GameObject& canvas);
  // The stage's panels under the canvas, all hidden.
  static Panels BuildPanels(GameObject& canvas);
  // The weight label of a character (the generator's label template): a small white pill with
  // the weight, hidden until its character has walked in, never catching a touch.
  static void BuildWeightLabel(GameObject& root);
  // A load label with its child "Text", hidden until its elevator takes part in a stage.
  static RectTransform& BuildLoadLabel(GameObject& parent, const std::string& name);

 private:
  static void BuildLockBadge(GameObject& label);
  static void BuildStagePanel(GameObject& canvas, Panels& panels);
  static void BuildClearPanel(GameObject& canvas, Panels& panels);
  static void BuildBreakPanel(GameObject& canvas, Panels& panels);
};

}  // namespace liftload
