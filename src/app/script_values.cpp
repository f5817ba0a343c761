#include "app/script_values.h"

#include <charconv>
#include <cmath>

#include "app/script_parser.h"

namespace liftload {

bool ScriptValues::ParseNumber(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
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
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (ec != std::errc() || ptr != end || !(number >= -2147483648.0) || number > 2147483647.0 ||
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
