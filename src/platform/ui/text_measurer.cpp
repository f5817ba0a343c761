/*
 * Holds the process's current measurer and a counter raised by each Set, both as function-local
 * statics created at first use.
 */
#include "platform/ui/text_measurer.h"

#include "platform/ui/estimated_text_measurer.h"

namespace liftload {

namespace {

std::shared_ptr<TextMeasurer>& Current() {
  static std::shared_ptr<TextMeasurer> measurer = std::make_shared<EstimatedTextMeasurer>();
  return measurer;
}

std::uint64_t& Generation() {
  static std::uint64_t generation = 1;
  return generation;
}

}  // namespace

// A reference from an earlier Get dangles after this unless someone else still owns the old
// measurer.
void TextMeasurer::Set(std::shared_ptr<TextMeasurer> measurer) {
  Current() = measurer ? std::move(measurer) : std::make_shared<EstimatedTextMeasurer>();
  ++Generation();
}

TextMeasurer& TextMeasurer::Get() {
  return *Current();
}

std::uint64_t TextMeasurer::generation() {
  return Generation();
}

}  // namespace liftload
