#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/pointer_handlers.h"
#include "platform/ref.h"

namespace liftload {

class RectTransform;

// A horizontal scroll view: content wider than the viewport, moved sideways by dragging or by
// setting the normalised position (0: content's left edge at the viewport's left edge, 1: its
// right edge at the viewport's right edge). Dragging follows the finger and stops at the ends
// (no inertia, no elastic overshoot). Put a RectMask2D on the viewport to clip the content.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: the scroll view's own rectangle

  float horizontalNormalizedPosition() const;
  // Moves the content at once; values outside 0..1 are clamped.
  void SetHorizontalNormalizedPosition(float position);
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

 private:
  RectTransform* Viewport() const;
  // How far the content can move, in screen pixels (0 when it fits the viewport).
  float ScrollRange() const;
  // Moves the content so that its left edge is `offset` pixels left of the viewport's.
  void SetOffset(float offset);

  bool dragging_ = false;
  float dragStartOffset_ = 0.0f;
  float dragStartX_ = 0.0f;
};

}  // namespace liftload
