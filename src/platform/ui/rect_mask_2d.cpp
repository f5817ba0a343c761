/*
 * Takes the clipping area from the object's RectTransform, or an empty rectangle without one.
 */
#include "platform/ui/rect_mask_2d.h"

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace liftload {

Rect RectMask2D::ScreenRect() const {
  const RectTransform* rect = GetComponent<RectTransform>();
  return rect != nullptr ? rect->ScreenRect() : Rect{};
}

}  // namespace liftload
