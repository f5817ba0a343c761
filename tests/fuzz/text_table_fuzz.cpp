// The text resource parser on any bytes: it must take every line apart without reading past
// the text, and each key and text it keeps must come from one line of the input.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/localize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [key, value] : liftload::Localize::ParseTable(text)) {
    if (key.find('\n') != std::string::npos || key.size() > size || value.size() > size) {
      std::abort();
    }
  }
  return 0;
}
