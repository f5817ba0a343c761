/*
 * Converts key presses to and from the names scripts write through one table, read by key in Name
 * and by spelling in FromName, so a key needs a row there to work both ways.
 */
#include "platform/key_event.h"

#include <array>
#include <utility>

#include "platform/ascii_text.h"

namespace liftload {

namespace {

using Named = std::pair<std::string_view, Key>;

// The first name of a key is the one Name() gives.
constexpr std::array<Named, 23> NAMES{{
    {"Tab", Key::Tab},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Enter", Key::Enter},
    {"Return", Key::Enter},
    {"Space", Key::Space},
    {"Escape", Key::Escape},
    {"Esc", Key::Escape},
    {"Backspace", Key::Backspace},
    {"H", Key::H},
    {"0", Key::Digit0},
    {"1", Key::Digit1},
    {"2", Key::Digit2},
    {"3", Key::Digit3},
    {"4", Key::Digit4},
    {"5", Key::Digit5},
    {"6", Key::Digit6},
    {"7", Key::Digit7},
    {"8", Key::Digit8},
    {"9", Key::Digit9},
    {"Back", Key::Backspace},
}};

// In lower case because FromName compares it with a name already lowered.
constexpr std::string_view SHIFT_PREFIX = "shift+";

}  // namespace

std::optional<int> KeyEvent::Digit() const {
  // Relies on Digit0 to Digit9 standing together in ascending order in Key: Digit7 gives 7, while
  // H, just before Digit0, gives -1 and is turned down.
  const int offset = static_cast<int>(key) - static_cast<int>(Key::Digit0);
  if (offset < 0 || offset > 9) {
    return std::nullopt;
  }
  return offset;
}

std::string KeyEvent::Name() const {
  for (const auto& [name, named] : NAMES) {
    if (named == key) {
      return (shift ? "Shift+" : "") + std::string(name);
    }
  }
  // Reached only by a key without a row in NAMES; FromName doesn't accept this text back.
  return "?";
}

std::optional<KeyEvent> KeyEvent::FromName(std::string_view name) {
  std::string lower = AsciiText::Lower(name);
  KeyEvent event;
  // "Shift+Tab" becomes "shift+tab", sets shift and leaves "tab" to look up. Only one prefix is
  // taken off, and a bare "Shift+" leaves an empty name that matches no row.
  if (lower.starts_with(SHIFT_PREFIX)) {
    event.shift = true;
    lower.erase(0, SHIFT_PREFIX.size());
  }
  for (const auto& [candidate, key] : NAMES) {
    if (AsciiText::Lower(candidate) == lower) {
      event.key = key;
      return event;
    }
  }
  return std::nullopt;
}

}  // namespace liftload
