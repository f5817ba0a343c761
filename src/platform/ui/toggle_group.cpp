/*
 * Switches off a group's other toggles when one turns on, and tells which are on. Members are held
 * as Refs, and the queries read them through toggles(), which skips empty ones and returns a fresh
 * list.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace liftload {

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // The loop runs over a copy, so a callback that joins or leaves the group does not disturb it.
  for (Toggle* other : toggles()) {
    if (other != &toggle && other->isOn()) {
      if (sendCallback) {
        // Toggle::Set has already marked the new toggle on, so AnyOtherOn holds for this one and
        // its switch-off is not refused.
        other->SetIsOn(false);
      } else {
        other->SetIsOnWithoutNotify(false);
      }
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
  std::vector<Toggle*> on = ActiveToggles();
  return std::any_of(on.begin(), on.end(), [&toggle](const Toggle* t) { return t != &toggle; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* toggle : toggles()) {
    if (toggle->isOn()) {
      on.push_back(toggle);
    }
  }
  return on;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  // Removing first keeps a toggle that joins twice from being listed twice.
  UnregisterToggle(toggle);
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [&toggle](const Ref<Toggle>& t) { return !t || t == &toggle; }),
                 toggles_.end());
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> alive;
  for (const Ref<Toggle>& toggle : toggles_) {
    if (Toggle* t = toggle.get()) {
      alive.push_back(t);
    }
  }
  return alive;
}

}  // namespace liftload
