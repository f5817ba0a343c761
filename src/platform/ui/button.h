#pragma once

#include "platform/pointer_handlers.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace liftload {

// A pressable element. A tap (press and release on it) calls onClick, unless the button is
// hidden or not pressable; a drag that a scroll view takes over cancels the tap.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace liftload
