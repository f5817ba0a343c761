#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace liftload {

// A key the game listens to. Keys it has no use for never reach it.
enum class Key {
  Tab,
  Left,
  Right,
  Up,
  Down,
  Enter,
  Space,
  Escape,
  Backspace,
  H,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
};

// One press of a key (a held key repeats as further presses), with Shift held or not.
struct KeyEvent {
  Key key = Key::Enter;
  bool shift = false;

  bool operator==(const KeyEvent& other) const = default;

  // The digit of a number key, else nullopt.
  std::optional<int> Digit() const;
  // "Tab", "Shift+Tab", "Left", "Escape", "H", "0" ...: the names scripts write.
  std::string Name() const;
  // The key a name stands for (case does not matter; "Esc" and "Return" are understood too).
  static std::optional<KeyEvent> FromName(std::string_view name);
};

}  // namespace liftload
