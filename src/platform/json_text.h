#pragma once

#include <string>
#include <string_view>

namespace liftload {

// JSON text the game writes (analytics lines, automation dumps).
class JsonText {
 public:
  // The text as a JSON string literal, quotes included: quote, backslash and control
  // characters escaped, UTF-8 passed through as it is.
  static std::string Quote(std::string_view text);
};

}  // namespace liftload
