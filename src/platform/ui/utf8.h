#pragma once

#include <string>
#include <string_view>

namespace liftload {

// UTF-8 to code points and back, for breaking text into lines by character.
class Utf8 {
 public:
  // Malformed bytes decode as U+FFFD, one per byte, so nothing is dropped silently; an
  // overlong form or a surrogate decodes as one U+FFFD.
  static std::u32string Decode(std::string_view utf8);
  static std::string Encode(std::u32string_view codepoints);
};

}  // namespace liftload
