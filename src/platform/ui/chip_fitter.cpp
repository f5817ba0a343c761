#include "platform/ui/chip_fitter.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_measurer.h"

namespace liftload {

namespace {

constexpr float UNBOUNDED = 1.0e6f;
constexpr float ROUNDING = 0.5f;

}  // namespace

void ChipFitter::Fit() {
  RectTransform* chip = gameObject().GetComponent<RectTransform>();
  RectTransform* inner = text ? text->rectTransform() : nullptr;
  if (chip == nullptr || inner == nullptr) {
    return;
  }
  float widest = std::max(minWidth, maxWidth);
  TextLayout natural = text->LayoutIn({UNBOUNDED, UNBOUNDED});
  float width = std::clamp(natural.width + ROUNDING + padding.x * 2.0f + leading, minWidth, widest);
  float lineHeight = TextMeasurer::Get().LineHeight(text->fontSize, text->bold);
  glm::vec2 box{width - padding.x * 2.0f - leading,
                lineHeight * static_cast<float>(std::max(maxLines, 1))};
  TextLayout fitted = text->LayoutIn(box);
  // Half a unit more than the text measures each way, so that the text laid out again in its
  // rectangle never finds it a rounding error too small and wraps or shrinks.
  float height = std::max(minHeight, std::min(fitted.height, box.y) + ROUNDING + padding.y * 2.0f);
  chip->sizeDelta = {width, height};
  inner->anchorMin = {0.0f, 0.0f};
  inner->anchorMax = {1.0f, 1.0f};
  inner->pivot = {0.5f, 0.5f};
  inner->sizeDelta = {-padding.x * 2.0f - leading, -padding.y * 2.0f};
  inner->SetAnchoredPosition({leading * 0.5f, 0.0f});
}

}  // namespace liftload
