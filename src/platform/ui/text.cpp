/*
 * Lays a text out on demand: Layout() gathers the fitting inputs into a key and runs the fitter
 * again only when the key or the text differs.
 */
#include "platform/ui/text.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/text_measurer.h"

namespace liftload {

Text::Text() {
  raycastTarget = false;
  color = {0.2f, 0.2f, 0.2f, 1.0f};
}

const TextLayout& Text::Layout() const {
  RectTransform* rect = rectTransform();
  glm::vec2 box =
      rect != nullptr ? glm::vec2(rect->rect().width, rect->rect().height) : glm::vec2(0.0f);
  // The measurer's generation belongs in the key because a new measurer can change widths while
  // the text's own fields stay the same.
  CacheKey key{fontSize,
               bold,
               fit.wrap,
               fit.minFontSize,
               fit.shrinkBeforeWrap,
               box,
               TextMeasurer::generation()};
  if (!hasCache_ || !(key == cachedKey_) || text != cachedText_) {
    cached_ = LayoutIn(box);
    cachedKey_ = key;
    cachedText_ = text;
    hasCache_ = true;
  }
  return cached_;
}

TextLayout Text::LayoutIn(glm::vec2 box) const {
  return TextFitter::Fit(text, box, fontSize, bold, fit, TextMeasurer::Get());
}

}  // namespace liftload
