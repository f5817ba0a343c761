#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace liftload {

class Toggle;

// Keeps at most one of its toggles on (the kilograms / pounds choice). Toggles join with
// Toggle::SetGroup.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  // may all toggles be off?

  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  bool AnyOtherOn(const Toggle& toggle) const;
  // The toggles that are on.
  std::vector<Toggle*> ActiveToggles() const;

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  std::vector<Toggle*> toggles() const;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace liftload
