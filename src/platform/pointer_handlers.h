#pragma once

#include <glm/glm.hpp>

namespace liftload {

class GameObject;

// What a pointer handler learns about the pointer. Positions are screen pixels, origin top-left.
struct PointerEventData {
  glm::vec2 position{0.0f};       // where the pointer is now
  glm::vec2 pressPosition{0.0f};  // where it went down
  glm::vec2 delta{0.0f};          // movement since the last event
  bool dragging = false;          // it has moved past the drag threshold since going down
  GameObject* pressed = nullptr;  // the object that took the press
};

// Components implement the ones they care about. The event system looks for them on the object
// that was hit (a UI element or a scene collider) and then up its parents.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and release on the same object (a tap). Also sent after a drag that ended on the
// pressed object, with dragging set, as a phone's event system does; handlers that only want
// taps check it.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// Finds what is under a screen point. The UI canvas answers first; the scene's physics
// raycaster on the main camera answers when no UI element took the point.
class IPointerRaycaster {
 public:
  virtual ~IPointerRaycaster() = default;
  // The object under the point, or nullptr. Only enabled raycasters are asked.
  virtual GameObject* RaycastPointer(const glm::vec2& screenPoint) = 0;
  virtual bool RaycasterEnabled() const = 0;
};

}  // namespace liftload
