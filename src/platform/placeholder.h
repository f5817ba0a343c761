#pragma once

#include <string>

namespace liftload {

// Texts that show a value ("Stage %1 Clear!") mark its place with "%1".
class Placeholder {
 public:
  static constexpr const char* MARK = "%1";

  // text with every "%1" replaced by value (a "%1" inside value stays as it is).
  static std::string Replace(std::string text, const std::string& value);
};

}  // namespace liftload
