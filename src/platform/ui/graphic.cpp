/*
 * Answers where a graphic lies on the screen, whether it is drawn, in which colour and within
 * which clip. IsRaycastHit combines these answers, so pointer hits follow the same visibility and
 * clipping as drawing.
 */
#include "platform/ui/graphic.h"

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace liftload {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

Rect Graphic::ScreenRect() const {
  const RectTransform* rect = rectTransform();
  return rect != nullptr ? rect->ScreenRect() : Rect{};
}

bool Graphic::IsDrawn() const {
  if (!isActiveAndEnabled()) {
    return false;
  }
  const Canvas* own = canvas();
  return own != nullptr && own->isActiveAndEnabled();
}

glm::vec4 Graphic::DrawColor() const {
  const Selectable* source = tintSource_.get();
  if (source == nullptr) {
    // A button added before its image found no graphic to show its state through.
    const Selectable* own = GetComponent<Selectable>();
    // The graphic's own Selectable counts only while it has no targetGraphic; otherwise it shows
    // its state elsewhere and must not tint this one too.
    source = own != nullptr && !own->targetGraphic ? own : nullptr;
  }
  return source != nullptr ? color * source->CurrentTint() : color;
}

std::optional<Rect> Graphic::ScreenClipRect() const {
  std::optional<Rect> clip;
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    const RectMask2D* mask = o->GetComponent<RectMask2D>();
    if (mask != nullptr && mask->enabled()) {
      Rect area = mask->ScreenRect();
      // Nested masks narrow the clip, and a mask on the graphic's own object counts. Masks that do
      // not overlap leave a zero-size rectangle, which contains no point, whereas no value means
      // unclipped.
      clip = clip ? clip->Intersect(area) : area;
    }
  }
  return clip;
}

bool Graphic::IsRaycastHit(const glm::vec2& screenPoint) const {
  if (!raycastTarget || !IsDrawn() || rectTransform() == nullptr) {
    return false;
  }
  if (!ScreenRect().Contains(screenPoint)) {
    return false;
  }
  std::optional<Rect> clip = ScreenClipRect();
  return !clip || clip->Contains(screenPoint);
}

}  // namespace liftload
