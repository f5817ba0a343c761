#pragma once

#include "platform/pointer_handlers.h"
#include "platform/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace liftload {

class Graphic;
class ToggleGroup;

// An on/off element; a tap flips it. In a group only one toggle is on at a time. Setting the
// value tells onValueChanged when it changes, whoever set it (a tap or the game).
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the check mark: enabled while the toggle is on

  void Awake() override;
  void OnDestroy() override;

  bool isOn() const { return isOn_; }
  // Within an active group, switching on turns the others off first (their onValueChanged
  // runs before this one's), and the last toggle on stays on unless the group allows all off.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& data) override;

 private:
  void Set(bool value, bool notify);
  void ShowState();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace liftload
