/*
 * Passes label taps to the elevator; with none set they are dropped.
 */
#include "stage/elevator_label.h"

#include "stage/elevator.h"

namespace liftload {

void ElevatorLabel::OnPointerClick(const PointerEventData& data) {
  if (elevator) {
    elevator->OnPointerClick(data);
  }
}

}  // namespace liftload
