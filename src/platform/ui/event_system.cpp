/*
 * Turns pointer events into handler calls on game objects. Dispatch feeds each event to OnDown,
 * OnMove or OnUp; a down event picks its targets through Raycast and stores them in press_ and
 * drag_, and the later events work from those until Reset ends the press. Since handlers can run
 * arbitrary game code, the targets are held as Refs and OnUp and Cancel clear the state before
 * calling out. Only the system that woke last is wired to the engine.
 */
#include "platform/ui/event_system.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace liftload {

namespace {

Ref<EventSystem> currentSystem;

// Collects the handlers before any of them runs, so a component added by a handler waits for the
// next event. With requireActive false an object that is inactive still answers, but its disabled
// components do not.
template <class Handler>
std::vector<Handler*> HandlersOn(const GameObject& object, bool requireActive) {
  std::vector<Handler*> handlers;
  if (!object.IsAlive() || (requireActive && !object.activeInHierarchy())) {
    return handlers;
  }
  for (const auto& component : object.components()) {
    if (component->IsAlive() && component->enabled()) {
      if (auto* handler = dynamic_cast<Handler*>(component.get())) {
        handlers.push_back(handler);
      }
    }
  }
  return handlers;
}

// The first object from start up the parents that handles the event, or nullptr.
template <class Handler>
GameObject* HandlerObject(GameObject* start) {
  for (GameObject* o = start; o != nullptr; o = o->parent()) {
    if (!HandlersOn<Handler>(*o, true).empty()) {
      return o;
    }
  }
  return nullptr;
}

// Calls every handler of the kind on the target. A handler may destroy the others or the
// object itself; those that no longer exist are skipped.
template <class Handler, class Call>
void Execute(GameObject* target, Call call, bool requireActive = true) {
  // Callers pass the result of a lookup straight in, so null simply means that nothing took the
  // event.
  if (target == nullptr) {
    return;
  }
  for (Handler* handler : HandlersOn<Handler>(*target, requireActive)) {
    if (dynamic_cast<Component*>(handler)->IsAlive()) {
      call(*handler);
    }
  }
}

}  // namespace

EventSystem* EventSystem::current() {
  return currentSystem.get();
}

void EventSystem::Awake() {
  currentSystem.Reset(this);
  if (Engine* engine = Engine::Current()) {
    // The engine keeps this callback, so it captures a Ref instead of this: once the system is
    // destroyed the callback finds null and does nothing.
    Ref<EventSystem> self(this);
    engine->SetPointerDispatcher([self](const std::vector<PointerEvent>& events) {
      if (EventSystem* system = self.get()) {
        system->Dispatch(events);
      }
    });
  }
}

void EventSystem::OnDestroy() {
  // A system that was replaced by a later one must not unplug its successor, so only the current
  // one clears the dispatcher.
  if (currentSystem == this) {
    currentSystem.Reset();
    if (Engine* engine = Engine::Current()) {
      engine->SetPointerDispatcher(nullptr);
    }
  }
}

void EventSystem::Dispatch(const std::vector<PointerEvent>& events) {
  // Tested before the loop as well, so that a press is cancelled even when the list of events is
  // empty.
  if (!isActiveAndEnabled()) {
    Cancel();
    return;
  }
  for (const PointerEvent& event : events) {
    // A handler may have switched the system off while the earlier events were handled.
    if (!isActiveAndEnabled()) {
      Cancel();
      return;
    }
    switch (event.type) {
      case PointerEvent::Type::Down:
        OnDown(event.position);
        break;
      case PointerEvent::Type::Move:
        OnMove(event.position);
        break;
      case PointerEvent::Type::Up:
        OnUp(event.position);
        break;
    }
  }
}

GameObject* EventSystem::Raycast(const glm::vec2& screenPoint) const {
  if (GameObject* ui = RaycastUI(screenPoint)) {
    return ui;
  }
  return RaycastScene(screenPoint);
}

GameObject* EventSystem::RaycastUI(const glm::vec2& screenPoint) const {
  // Both lists are in draw order and are walked backwards, so the first hit is the one drawn on
  // top.
  std::vector<Canvas*> canvases = Canvas::AllInDrawOrder(scene());
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    std::vector<Graphic*> graphics = (*canvas)->GraphicsInDrawOrder();
    for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
      if ((*graphic)->IsRaycastHit(screenPoint)) {
        return &(*graphic)->gameObject();
      }
    }
  }
  return nullptr;
}

GameObject* EventSystem::RaycastScene(const glm::vec2& screenPoint) const {
  // The first raycaster that reports an object wins; hits of different raycasters are not
  // compared.
  for (IPointerRaycaster* raycaster : scene().FindObjectsOfType<IPointerRaycaster>()) {
    if (raycaster->RaycasterEnabled()) {
      if (GameObject* hit = raycaster->RaycastPointer(screenPoint)) {
        return hit;
      }
    }
  }
  return nullptr;
}

void EventSystem::OnDown(const glm::vec2& position) {
  if (down_) {
    Cancel();  // the release of the last press was lost: end it without a click
  }
  GameObject* hit = Raycast(position);
  down_ = true;
  eligibleForClick_ = true;
  data_ = PointerEventData{};
  data_.position = position;
  data_.pressPosition = position;
  // Press and drag targets are looked up separately from the same hit, so they may be different
  // objects. Both are stored before OnPointerDown runs, and press_ must be set before Data() so
  // that the handlers get it in data.pressed.
  drag_.Reset(HandlerObject<IDragHandler>(hit));
  if (GameObject* target = HandlerObject<IPointerDownHandler>(hit)) {
    press_.Reset(target);
    PointerEventData data = Data();
    Execute<IPointerDownHandler>(target,
                                 [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
  } else {
    // An object with only a click handler gets no call now; it is remembered so that OnUp can
    // compare it with the release point.
    press_.Reset(HandlerObject<IPointerClickHandler>(hit));
  }
}

void EventSystem::OnMove(const glm::vec2& position) {
  if (!down_) {
    return;
  }
  // Positions are followed below the threshold too, so delta covers one move only. Down at x =
  // 100, a move to 106 starts nothing; a move to 111 is 11 pixels from the press and begins the
  // drag with a delta of 5.
  data_.delta = position - data_.position;
  data_.position = position;
  if (!data_.dragging && drag_ && glm::distance(position, data_.pressPosition) >= DRAG_THRESHOLD) {
    data_.dragging = true;
    PointerEventData data = Data();
    Execute<IBeginDragHandler>(drag_.get(), [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
  }
  if (!data_.dragging) {
    return;
  }
  // Runs after BeginDrag and before the first Drag. When press and drag are the same object the
  // press stays, and a release over it still clicks.
  if (press_ && press_ != drag_) {
    PointerEventData data = Data();
    Execute<IPointerUpHandler>(
        press_.get(), [&data](IPointerUpHandler& h) { h.OnPointerUp(data); }, false);
    press_.Reset();
    eligibleForClick_ = false;
  }
  PointerEventData data = Data();
  Execute<IDragHandler>(drag_.get(), [&data](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::OnUp(const glm::vec2& position) {
  if (!down_) {
    return;
  }
  data_.delta = position - data_.position;
  data_.position = position;
  // The release target is found before any handler runs, since a handler may move or hide what
  // lies under the point.
  GameObject* releasedOver = HandlerObject<IPointerClickHandler>(Raycast(position));
  GameObject* pressed = press_.get();
  // Data() reads press_, so the copy has to be taken before Reset clears it. Handlers called below
  // already see isPointerDown() as false.
  PointerEventData data = Data();
  bool dragging = data_.dragging;
  bool eligibleForClick = eligibleForClick_;
  GameObject* dragged = drag_.get();
  Reset();

  Execute<IPointerUpHandler>(
      pressed, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); }, false);
  if (pressed != nullptr && pressed == releasedOver && eligibleForClick) {
    Execute<IPointerClickHandler>(pressed,
                                  [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (dragging && dragged != nullptr && dragged->IsAlive()) {
    Execute<IEndDragHandler>(dragged, [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
}

void EventSystem::Cancel() {
  if (!down_) {
    return;
  }
  GameObject* pressed = press_.get();
  PointerEventData data = Data();
  Reset();
  // The last argument lets an object that was deactivated during the press still receive its
  // PointerUp.
  Execute<IPointerUpHandler>(
      pressed, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); }, false);
}

// Leaves data_ and eligibleForClick_ as they are: OnDown sets both anew, and isDragging() also
// requires down_.
void EventSystem::Reset() {
  down_ = false;
  press_.Reset();
  drag_.Reset();
}

PointerEventData EventSystem::Data() const {
  PointerEventData data = data_;
  data.pressed = press_.get();
  return data;
}

}  // namespace liftload
