#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/key_event.h"
#include "platform/ref.h"
#include "screens/key_map.h"

namespace liftload {

class Character;
class QuitController;
class RectTransform;
class StageController;
class StageSelectController;

// Keyboard play, by the key map (KeyMap). During a stage the focus is the game's own selected
// person (as a tap selects one): Tab and the arrows move it over the people on the floor and in
// the elevators, a digit boards the person as a drop on that elevator would, 0 or Backspace
// sends a rider back as a tap on it would. On every other screen the focus moves over the
// buttons a tap could reach now (not those under a panel) and Enter or Space presses the focused
// one through its own click handler. Esc and H press the screen's own buttons (pause, close,
// back, hint), so sounds, rules and analytics are those of a tap. Keys are ignored while the
// game ignores the pointer (its event system switched off).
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
  GameObject* focusedButton() const { return focusedButton_.get(); }
  // The focused person of a stage (the selected one), or none.
  Ref<Character> focusedPerson() const;
  // Whether a stage is being played: its pause button can be tapped.
  bool IsStageInPlay() const;

 private:
  void OnStageKey(KeyAction action, const KeyEvent& key);
  void OnScreenKey(KeyAction action, const KeyEvent& key);
  std::vector<Ref<Character>> People() const;
  void MovePersonFocus(const KeyEvent& key);
  void FocusPerson(Ref<Character> person, bool withSound);
  void BoardFocused(int elevatorNumber);
  void LeaveFocused();
  void FocusNextOnFloor(const Ref<Character>& after);
  std::vector<GameObject*> ReachableButtons() const;
  void MoveButtonFocus(const KeyEvent& key);
  GameObject* DefaultButton(const std::vector<GameObject*>& buttons) const;
  void PressFocused();
  void GoBack();
  bool TurnPage(const KeyEvent& key);
  void PlaceFrame();

  int keyListener_ = 0;
  bool keyboardUsed_ = false;
  Ref<GameObject> focusedButton_;
  std::vector<Ref<GameObject>> lastButtons_;  // to see that another screen or panel came up
  Ref<Character> personAnchor_;               // where Tab goes on from when nobody is selected
};

}  // namespace liftload
