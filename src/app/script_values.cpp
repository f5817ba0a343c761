#include "app/script_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/script_parser.h"

namespace liftload {

namespace {

// A whole decimal number in text, nothing before or after it, as from_chars reads one (no sign
// but a minus, no hexadecimal, no spaces). strtod, not from_chars: the C++ library of the
// browser build has no floating-point from_chars. The game's locale is always "C".
bool ParseDouble(const std::string& text, double& number) {
  if (text.empty() || text.front() == '+' ||
      text.find_first_not_of("0123456789.-eE") != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  number = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size();
}

}  // namespace

bool ScriptValues::ParseNumber(const std::string& text, float& value) {
  double number = 0.0;
  if (!ParseDouble(text, number)) {
    return false;
  }
  value = static_cast<float>(number);
  return std::isfinite(value);
}

bool ScriptValues::ParseSeconds(const std::string& text, float& seconds) {
  return ParseNumber(text, seconds) && seconds >= 0.0f && seconds <= MAX_SECONDS;
}

bool ScriptValues::ParseOptionalSeconds(const ScriptStep& step, std::size_t at, float fallback,
                                        float& seconds) {
  seconds = fallback;
  if (step.args.size() <= at) {
    return true;
  }
  return step.args.size() == at + 1 && ParseSeconds(step.args[at], seconds);
}

bool ScriptValues::ParseInteger(const std::string& text, int& value) {
  double number = 0.0;
  if (!ParseDouble(text, number) || !(number >= -2147483648.0) || number > 2147483647.0 ||
      number != std::floor(number)) {
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

bool ScriptValues::ParseWholeNumber(const std::string& text, int& value) {
  int number = 0;
  if (!ParseInteger(text, number) || number < 0) {
    return false;
  }
  value = number;
  return true;
}

std::string ScriptValues::Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      out += text[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string ScriptValues::Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return out + "\"";
}

}  // namespace liftload
