/*
 * Turns pointer presses into a tint: the press handlers set a flag, CurrentTint maps it and
 * interactable to a colour, and SetTargetGraphic links a graphic back to this element through
 * tintSource_.
 */
#include "platform/ui/selectable.h"

#include "platform/game_object.h"
#include "platform/ui/graphic.h"

namespace liftload {

void Selectable::Awake() {
  SetTargetGraphic(targetGraphic ? targetGraphic.get() : GetComponent<Graphic>());
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled();
}

bool Selectable::isPressed() const {
  return pressed_ && IsInteractable();
}

glm::vec4 Selectable::CurrentTint() const {
  if (!interactable) {
    return disabledColor;
  }
  return isPressed() ? pressedColor : normalColor;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // The old graphic is released only while it still names this element, so one taken over by
  // another element keeps its new source.
  if (Graphic* old = targetGraphic.get(); old != nullptr && old->tintSource_ == this) {
    old->tintSource_.Reset();
  }
  targetGraphic.Reset(graphic);
  if (graphic != nullptr) {
    graphic->tintSource_.Reset(this);
  }
}

void Selectable::OnPointerDown(const PointerEventData& data) {
  (void)data;
  pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData& data) {
  (void)data;
  pressed_ = false;
}

}  // namespace liftload
