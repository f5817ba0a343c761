#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace liftload {

// One line of a script: a step name and its arguments.
struct ScriptStep {
  int line = 0;
  std::string name;
  std::string argumentText;       // everything after the name, blanks at both ends removed
  std::vector<std::string> args;  // argumentText split at blanks; "double quotes" keep blanks

  // The text after the first `count` arguments, as written (the text of expect-text).
  std::string TextAfter(std::size_t count) const;
};

// Splits a script's text into steps, knowing nothing of the game: the runner gives it the names
// of its steps. Lines are "NAME ARGUMENTS"; blank lines and lines starting with "#" are skipped,
// and so is a UTF-8 byte-order mark at the very start.
class ScriptParser {
 public:
  static constexpr std::size_t MAX_LINE_BYTES = 4096;

  struct Error {
    int line = 0;
    std::string step;  // as written, possibly empty
    std::string message;
  };

  // The steps of the script; false with the first bad line in error (an unknown step, an
  // unclosed quote, a line over MAX_LINE_BYTES).
  static bool Parse(const std::string& script,
                    const std::function<bool(const std::string&)>& isStep,
                    std::vector<ScriptStep>& steps, Error& error);
  // Blanks and carriage returns at both ends removed.
  static std::string Trim(std::string_view text);
  // text with its control bytes written as "\\xHH", so an echo stays on one line of the terminal.
  static std::string EscapeControls(std::string_view text);
};

}  // namespace liftload
