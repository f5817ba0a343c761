/*
 * Sizes a chip around its text: the unwrapped text decides the width, then a layout at that width
 * decides the height, up to maxLines lines.
 */
#include "platform/ui/chip_fitter.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_measurer.h"

namespace liftload {

namespace {

constexpr float UNBOUNDED = 1.0e6f;

}  // namespace

void ChipFitter::Fit() {
  RectTransform* chip = gameObject().GetComponent<RectTransform>();
  RectTransform* inner = text ? text->rectTransform() : nullptr;
  if (chip == nullptr || inner == nullptr) {
    return;
  }
  // std::clamp needs its upper bound no lower than minWidth, even when maxWidth is smaller.
  float widest = std::max(minWidth, maxWidth);
  TextLayout natural = text->LayoutIn({UNBOUNDED, UNBOUNDED});
  float width = std::clamp(natural.width + padding.x * 2.0f, minWidth, widest);
  float lineHeight = TextMeasurer::Get().LineHeight(text->fontSize, text->bold);
  glm::vec2 box{width - padding.x * 2.0f, lineHeight * static_cast<float>(std::max(maxLines, 1))};
  TextLayout fitted = text->LayoutIn(box);
  float height = std::max(minHeight, std::min(fitted.height, box.y) + padding.y * 2.0f);
  chip->sizeDelta = {width, height};
  inner->anchorMin = {0.0f, 0.0f};
  inner->anchorMax = {1.0f, 1.0f};
  inner->pivot = {0.5f, 0.5f};
  // With stretched anchors a negative size insets the text: padding 20 takes 40 off the width, 20
  // per side.
  inner->sizeDelta = {-padding.x * 2.0f, -padding.y * 2.0f};
  inner->SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace liftload
