/*
 * Holds the table that ties keys to actions and to their help text. MakeRows builds it once, and
 * both ActionsOf and HelpLines read it through Rows, so a binding and its help line change
 * together.
 */
#include "screens/key_map.h"

#include <algorithm>

#include "services/localize.h"

namespace liftload {

namespace {

// Gives each key an event without Shift; a shifted key has to be added separately, as Shift+Tab is
// below.
std::vector<KeyEvent> Plain(std::initializer_list<Key> keys) {
  std::vector<KeyEvent> events;
  for (Key key : keys) {
    events.push_back({key, false});
  }
  return events;
}

std::vector<KeyMapRow> MakeRows() {
  std::vector<KeyEvent> focus = Plain({Key::Tab, Key::Left, Key::Right, Key::Up, Key::Down});
  focus.push_back({Key::Tab, true});
  // Row order matters: Left is in the first and last rows, so ActionsOf returns MoveFocus before
  // TurnPage, and the keyboard controller takes the first action during a stage.
  return {
      {KeyAction::MoveFocus, focus, "Tab / Shift+Tab / \u2190 \u2192 \u2191 \u2193", "KEYS_FOCUS"},
      {KeyAction::Board,
       Plain({Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6}),
       "1\u20136", "KEYS_BOARD"},
      {KeyAction::Leave, Plain({Key::Digit0, Key::Backspace}), "0 / Backspace", "KEYS_LEAVE"},
      {KeyAction::Press, Plain({Key::Enter, Key::Space}), "Enter / Space", "KEYS_PRESS"},
      {KeyAction::Back, Plain({Key::Escape}), "Esc", "KEYS_BACK"},
      {KeyAction::Hint, Plain({Key::H}), "H", "KEYS_HINT"},
      {KeyAction::TurnPage, Plain({Key::Left, Key::Right}), "\u2190 \u2192", "KEYS_PAGE"},
  };
}

}  // namespace

const std::vector<KeyMapRow>& KeyMap::Rows() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<KeyMapRow> rows = MakeRows();
  return rows;
}

std::vector<KeyAction> KeyMap::ActionsOf(const KeyEvent& key) {
  std::vector<KeyAction> actions;
  for (const KeyMapRow& row : Rows()) {
    if (std::find(row.keys.begin(), row.keys.end(), key) != row.keys.end()) {
      actions.push_back(row.action);
    }
  }
  // Empty for an unbound key, which the keyboard controller then ignores.
  return actions;
}

std::vector<std::string> KeyMap::HelpLines() {
  std::vector<std::string> lines;
  for (const KeyMapRow& row : Rows()) {
    // A missing text leaves the description blank but keeps the line, so there is still one per
    // row.
    std::string what = Localize::GetString(std::string(row.textKey)).value_or("");
    lines.push_back(std::string(row.keysLabel) + ": " + what);
  }
  return lines;
}

}  // namespace liftload
