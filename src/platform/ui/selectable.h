#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/pointer_handlers.h"
#include "platform/ref.h"

namespace liftload {

class Graphic;

// The pressable part shared by buttons and toggles: the pressable flag and the pressed look.
// The look is a tint of targetGraphic (by default the graphic on the same object) that the
// renderer applies through Graphic::DrawColor.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;  // the pressable flag
  Ref<Graphic> targetGraphic;
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Awake() override;

  // Pressable now: the flag is set and the object is shown and enabled.
  bool IsInteractable() const;
  // Held down by the pointer (and pressable): the renderer shows the pressed look.
  bool isPressed() const;
  glm::vec4 CurrentTint() const;
  // Points targetGraphic at another graphic and makes it show this element's state.
  void SetTargetGraphic(Graphic* graphic);

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 private:
  bool pressed_ = false;
};

}  // namespace liftload
