/*
 * Converts text between UTF-8 bytes and code points, keeping no state between calls. Decode walks
 * the bytes with one index: SequenceLength says how many bytes the lead announces, the
 * continuation bytes are checked, and the value is then assembled and range-checked. Encode picks
 * the byte count from the size of each code point.
 */
#include "platform/ui/utf8.h"

namespace liftload {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Length of the sequence a lead byte opens, 0 for a byte that cannot open one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) {
    return 1;
  }
  // C0 and C1 are left out because they could only open overlong two-byte forms, so Decode tests
  // for overlong forms from length 3 up.
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  // F4 can still reach past the last code point: F4 90 80 80 gives 0x110000, which Decode's final
  // range check replaces.
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  return 0;
}

}  // namespace

std::u32string Utf8::Decode(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    int length = SequenceLength(lead);
    // The bounds test comes first, so the loop below never reads past the end; a sequence cut off
    // by the end of the text counts as incomplete.
    bool complete = length > 0 && i + static_cast<size_t>(length) <= utf8.size();
    for (int k = 1; complete && k < length; ++k) {
      complete = (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0xC0) == 0x80;
    }
    if (!complete) {
      out.push_back(REPLACEMENT);
      // Steps over one byte, not the announced length, so that a good character after a broken
      // lead survives: E2 41 gives U+FFFD, then "A".
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits, 0x0F for length 3. E2 82 AC starts as 0x2, becomes
    // 0x82, then 0x20AC.
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    }
    // Overlong forms and surrogates are not characters: each such sequence reads as one U+FFFD.
    bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    out.push_back(overlong || surrogate || c > 0x10FFFF ? REPLACEMENT : c);
    i += static_cast<size_t>(length);
  }
  return out;
}

std::string Utf8::Encode(std::u32string_view codepoints) {
  std::string out;
  for (char32_t c : codepoints) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00E9 splits into 3 and 0x29, giving C3 A9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace liftload
