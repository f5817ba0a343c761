#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace liftload {

void Toggle::Awake() {
  Selectable::Awake();
  ShowState();
}

void Toggle::OnDestroy() {
  SetGroup(nullptr);
}

void Toggle::SetIsOn(bool value) {
  Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  Set(value, false);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) {
    old->UnregisterToggle(*this);
  }
  group_.Reset(group);
  if (group != nullptr) {
    group->RegisterToggle(*this);
  }
}

void Toggle::OnPointerClick(const PointerEventData& data) {
  (void)data;
  if (IsInteractable()) {
    SetIsOn(!isOn_);
  }
}

void Toggle::Set(bool value, bool notify) {
  ToggleGroup* owner = group_.get();
  // A group hidden with its panel does not enforce its rule, so that the game can set up the
  // toggles of a closed panel one by one.
  bool grouped = owner != nullptr && owner->isActiveAndEnabled() && isActiveAndEnabled();
  if (grouped && !value && isOn_ && !owner->allowSwitchOff && !owner->AnyOtherOn(*this)) {
    return;
  }
  if (value == isOn_) {
    return;
  }
  isOn_ = value;
  if (grouped && value) {
    owner->NotifyToggleOn(*this, notify);
  }
  ShowState();
  if (notify) {
    onValueChanged.Invoke(isOn_);
  }
}

void Toggle::ShowState() {
  if (Graphic* mark = graphic.get()) {
    mark->SetEnabled(isOn_);
  }
}

}  // namespace liftload
