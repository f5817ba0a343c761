#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace liftload {

namespace {

// Screen pixels by which the content's left edge lies left of the viewport's.
float Offset(const RectTransform& content, const RectTransform& viewport) {
  return viewport.ScreenRect().x - content.ScreenRect().x;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
  return viewport ? viewport.get() : GetComponent<RectTransform>();
}

float ScrollRect::ScrollRange() const {
  const RectTransform* view = Viewport();
  if (!content || view == nullptr) {
    return 0.0f;
  }
  return std::max(0.0f, content->ScreenRect().width - view->ScreenRect().width);
}

float ScrollRect::horizontalNormalizedPosition() const {
  float range = ScrollRange();
  if (range <= 0.0f) {
    return 0.0f;
  }
  return std::clamp(Offset(*content, *Viewport()) / range, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
  SetOffset(std::clamp(position, 0.0f, 1.0f) * ScrollRange());
}

void ScrollRect::SetOffset(float offset) {
  RectTransform* view = Viewport();
  if (!content || view == nullptr) {
    return;
  }
  // anchoredPosition is in the units of the content's parent.
  GameObject* parent = content->gameObject().parent();
  RectTransform* parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
  float pixelsPerUnit = parentRect != nullptr ? parentRect->ScreenScale().x : 0.0f;
  if (pixelsPerUnit == 0.0f) {
    return;
  }
  offset = std::clamp(offset, 0.0f, ScrollRange());
  float shift = Offset(*content, *view) - offset;  // pixels to move the content right
  glm::vec2 position = content->anchoredPosition();
  position.x += shift / pixelsPerUnit;
  content->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  RectTransform* view = Viewport();
  if (!content || view == nullptr) {
    return;
  }
  dragging_ = true;
  dragStartOffset_ = Offset(*content, *view);
  dragStartX_ = data.position.x;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_) {
    return;
  }
  // Measured from where the drag began rather than added up move by move, so that the point
  // grabbed stays under the finger, also after the finger went past an end and came back.
  SetOffset(dragStartOffset_ - (data.position.x - dragStartX_));
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  (void)data;
  dragging_ = false;
}

}  // namespace liftload
