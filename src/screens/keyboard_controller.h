#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/key_event.h"
#include "platform/ref.h"
#include "screens/button_focus.h"
#include "screens/key_map.h"
#include "screens/stage_key_play.h"

namespace liftload {

class Character;
class QuitController;
class RectTransform;
class StageController;
class StageSelectController;

// Keyboard play, by the key map (KeyMap): a stage in play takes its keys (StageKeyPlay), every
// other screen moves a focus over its buttons (ButtonFocus). Sounds, rules and analytics are
// those of a tap. Keys are ignored while the game ignores the pointer (its event system switched
// off). Once a key was used, a frame marks the focus and the elevators show their numbers, until
// the pointer is used again.
class KeyboardController : public Component {
 public:
  // Set by the scene.
  Ref<StageController> stageController;
  Ref<StageSelectController> stageSelectController;
  Ref<QuitController> quitController;
  Ref<RectTransform> focusFrame;  // drawn around the focus once a key was used

  static constexpr float FRAME_MARGIN = 12.0f;  // canvas units around the focused element

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void OnKey(const KeyEvent& key);

  // The focused button of a screen other than a stage, or none.
  GameObject* focusedButton() const { return buttons_.focused(); }
  // The focused person of a stage (the selected one), or none.
  Ref<Character> focusedPerson() const;
  // Whether a stage is being played: its pause button can be tapped.
  bool IsStageInPlay() const;
  // Whether the keyboard is in use: a key came after the last press of the pointer.
  bool keyboardUsed() const { return keyboardUsed_; }

 private:
  void PlaceFrame();

  int keyListener_ = 0;
  bool keyboardUsed_ = false;
  bool numbersShown_ = false;
  StageKeyPlay stagePlay_;
  ButtonFocus buttons_;
};

}  // namespace liftload
