#pragma once

#include <string>
#include <string_view>

namespace liftload {

// Byte-wise text rules for names the game and its scripts compare (key names, UI paths): ASCII
// only, whatever the C locale says.
class AsciiText {
 public:
  // text with A-Z made a-z; every other byte as it is.
  static std::string Lower(std::string_view text);
};

}  // namespace liftload
