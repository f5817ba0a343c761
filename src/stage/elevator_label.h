#pragma once

#include "platform/component.h"
#include "platform/pointer_handlers.h"
#include "platform/ref.h"

namespace liftload {

class Elevator;

// On an elevator's load label: a tap anywhere on the label is a tap on its own elevator, never
// on the cab the label stands over.
class ElevatorLabel : public Component, public IPointerClickHandler {
 public:
  Ref<Elevator> elevator;

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace liftload
