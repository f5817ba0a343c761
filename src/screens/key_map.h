#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_event.h"

namespace liftload {

// What a key asks of the game; which screen is shown decides what that means there.
enum class KeyAction {
  MoveFocus,  // over the people of a stage, or the buttons of any other screen
  Board,      // the focused person into the elevator of the digit
  Leave,      // the focused person back to the floor
  Press,      // the focused button
  Back,       // pause a stage, close a panel, go back a screen, ask to quit on the title
  Hint,       // the hint screen of a stage
  TurnPage,   // the stage select and help pages
};

// One line of the key map: the keys, how the help screen writes them, and the text key of
// what they do.
struct KeyMapRow {
  KeyAction action;
  std::vector<KeyEvent> keys;
  std::string_view keysLabel;
  std::string_view textKey;
};

// The game's one key map: the keyboard controller acts on it, and the help screen and the
// README list it.
class KeyMap {
 public:
  static const std::vector<KeyMapRow>& Rows();
  // Every action a key is bound to, in the map's order (Left and Right both move the focus and
  // turn pages).
  static std::vector<KeyAction> ActionsOf(const KeyEvent& key);
  // "Tab / Shift+Tab / arrow keys: Move the focus ..." in the player's language, one a row.
  static std::vector<std::string> HelpLines();
};

}  // namespace liftload
