#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/pointer_event.h"
#include "platform/pointer_handlers.h"
#include "platform/ref.h"

namespace liftload {

class GameObject;

// The one input dispatcher. When it wakes it installs itself as the engine's pointer
// dispatcher; every frame it turns that frame's pointer events into handler calls:
//
// - Down: the object under the point is the topmost drawn raycast-target graphic of the
//   canvases (UI first) or, when no UI element is there, what the enabled scene raycasters
//   (PhysicsRaycaster, "scene picking") report. The press goes to the first object from there
//   up the parents with a pointer-down handler (else a click handler); the drag, if any, to
//   the first with a drag handler.
// - Move: once the pointer is DRAG_THRESHOLD pixels away from where it went down, BeginDrag,
//   then Drag on every move. If the drag goes to another object than the press (a scroll view
//   under a button), the press is cancelled: the pressed object gets PointerUp and no click.
// - Up: PointerUp to the pressed object, then Click if the release is over it (the first click
//   handler up from the object under the release point is the pressed one), then EndDrag.
//
// Handlers are called on active, enabled components only, except PointerUp, which always
// reaches what took the press so that no pressed look is left behind. Switched off
// (SetEnabled(false)), it ignores all input and cancels a press in progress (PointerUp, no
// click, no EndDrag).
class EventSystem : public Component {
 public:
  static constexpr float DRAG_THRESHOLD = 10.0f;  // screen pixels

  // The event system that was woken last and still exists, or nullptr.
  static EventSystem* current();

  void Awake() override;
  void OnDestroy() override;

  // One frame's pointer events, in order.
  void Dispatch(const std::vector<PointerEvent>& events);

  // What a press at the point would hit: the UI element, else the scene object, else none.
  GameObject* Raycast(const glm::vec2& screenPoint) const;
  GameObject* RaycastUI(const glm::vec2& screenPoint) const;
  GameObject* RaycastScene(const glm::vec2& screenPoint) const;

  bool isPointerDown() const { return down_; }
  bool isDragging() const { return down_ && data_.dragging; }
  GameObject* pressedObject() const { return press_.get(); }

 private:
  void OnDown(const glm::vec2& position);
  void OnMove(const glm::vec2& position);
  void OnUp(const glm::vec2& position);
  void Cancel();
  void Reset();
  PointerEventData Data() const;

  bool down_ = false;
  PointerEventData data_;
  Ref<GameObject> press_;
  Ref<GameObject> drag_;
  bool eligibleForClick_ = false;
};

}  // namespace liftload
