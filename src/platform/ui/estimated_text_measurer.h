#pragma once

#include "platform/ui/text_measurer.h"

namespace liftload {

// Widths from typical glyph advances of a sans-serif face (digits 0.64 em, CJK a full em),
// for runs that have no fonts to read: small unit tests and builds without a window.
class EstimatedTextMeasurer : public TextMeasurer {
 public:
  float LineWidth(std::string_view line, int fontSize, bool bold) override;
  float LineHeight(int fontSize, bool bold) override;
};

}  // namespace liftload
