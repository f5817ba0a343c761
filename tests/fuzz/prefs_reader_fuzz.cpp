// The preferences file reader on any bytes: what it accepts must be written back in a form it
// reads again to the same values, byte for byte.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using liftload::Prefs;
  Prefs::Close();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!Prefs::Decode(text)) {
    return 0;
  }
  const std::string encoded = Prefs::Encode();
  if (!Prefs::Decode(encoded) || Prefs::Encode() != encoded) {
    std::abort();
  }
  Prefs::Close();
  return 0;
}
