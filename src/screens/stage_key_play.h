#pragma once

#include <vector>

#include "platform/key_event.h"
#include "platform/ref.h"
#include "screens/key_map.h"

namespace liftload {

class Character;
class Scene;
class StageController;

// A stage played by keyboard. The focus is the game's own selected person (as a tap selects
// one): Tab and the arrows move it over the people on the floor and in the elevators, a digit
// boards the person as a drop on the elevator of that number would (the numbers run in reading
// order and are shown on the elevators while the keyboard is in use), 0 or Backspace sends a
// rider back as a tap on it would, Esc and H press the pause and hint buttons.
class StageKeyPlay {
 public:
  void OnKey(const Scene& scene, StageController& stage, KeyAction action, const KeyEvent& key);
  // Shows or hides the elevators' numbers.
  static void ShowNumbers(StageController& stage, bool shown);
  // The focused person (the selected one), or none.
  static Ref<Character> FocusedPerson(const StageController& stage);

 private:
  static std::vector<Ref<Character>> People(const StageController& stage);
  void MoveFocus(StageController& stage, const KeyEvent& key);
  void Focus(StageController& stage, Ref<Character> person, bool withSound);
  void BoardFocused(const Scene& scene, StageController& stage, int number);
  void LeaveFocused(const StageController& stage);
  void FocusNextOnFloor(const Scene& scene, StageController& stage, const Ref<Character>& after);

  Ref<Character> anchor_;  // where Tab goes on from when nobody is selected
};

}  // namespace liftload
