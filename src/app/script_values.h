#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace liftload {

struct ScriptStep;

// How a script writes the values of its steps, one rule each for every step: numbers, seconds,
// whole numbers, and texts with line breaks.
class ScriptValues {
 public:
  // The longest wait or drag one step may ask for: an hour of play.
  static constexpr float MAX_SECONDS = 3600.0f;

  // A finite number (a float the way the C locale writes one, "1.5", "-2", "1e3").
  static bool ParseNumber(const std::string& text, float& value);
  // A number of seconds from 0 to MAX_SECONDS.
  static bool ParseSeconds(const std::string& text, float& seconds);
  // The optional last argument SECONDS of a step, at index at: fallback when the step has no
  // argument there; otherwise it must be the last argument and a number of seconds from 0 to
  // MAX_SECONDS.
  static bool ParseOptionalSeconds(const ScriptStep& step, std::size_t at, float fallback,
                                   float& seconds);
  // A whole number within the range of int (written as digits or as a float such as "-3.0");
  // "0.7" and "1e30" are not.
  static bool ParseInteger(const std::string& text, int& value);
  // A whole number from 0 to the largest int (written as digits or as a float such as "3.0").
  static bool ParseWholeNumber(const std::string& text, int& value);

  // "\n" in an expected text stands for a line break, "\\" for a backslash.
  static std::string Unescape(std::string_view text);
  // A text on one line, with its line breaks as "\n", in quotes.
  static std::string Quoted(std::string_view text);
};

}  // namespace liftload
