/*
 * Estimates text size without a font: each decoded character adds a fixed fraction of the font
 * size to the line.
 */
#include "platform/ui/estimated_text_measurer.h"

#include "platform/ui/utf8.h"

namespace liftload {

namespace {

float AdvanceInEm(char32_t c) {
  if (c >= 0x2E80) {
    return 1.0f;  // CJK, kana and full-width forms
  }
  if (c == ' ' || c == ',' || c == '.' || c == ':' || c == ';' || c == '!' || c == '|' ||
      c == '\'' || c == 'i' || c == 'l' || c == 'j') {
    return 0.32f;
  }
  if (c >= '0' && c <= '9') {
    return 0.64f;
  }
  if (c >= 'A' && c <= 'Z') {
    return 0.7f;
  }
  return 0.6f;
}

}  // namespace

float EstimatedTextMeasurer::LineWidth(std::string_view line, int fontSize, bool bold) {
  float em = 0.0f;
  for (char32_t c : Utf8::Decode(line)) {
    em += AdvanceInEm(c);
  }
  // Bold widens the estimate by 8 percent: "10" at size 50 gives 1.28 em, so 64 plain and 69.12
  // bold.
  return em * static_cast<float>(fontSize) * (bold ? 1.08f : 1.0f);
}

float EstimatedTextMeasurer::LineHeight(int fontSize, bool bold) {
  (void)bold;
  return 1.17f * static_cast<float>(fontSize);
}

}  // namespace liftload
