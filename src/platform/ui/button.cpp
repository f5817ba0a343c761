/*
 * Passes a click on to onClick while the button is interactable.
 */
#include "platform/ui/button.h"

namespace liftload {

void Button::OnPointerClick(const PointerEventData& data) {
  (void)data;
  if (IsInteractable()) {
    onClick.Invoke();
  }
}

}  // namespace liftload
