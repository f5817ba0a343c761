/*
 * Gives UI tests a small running scene and a way to feed it pointer input one frame at a time. The
 * constructor sets up the event system and the canvas, the element helpers hang objects under that
 * canvas or under a given parent, and the gesture helpers turn positions into frames that the
 * engine runs at once. A recorder component can be put on an object to log the pointer events that
 * reach it, in order.
 */
#pragma once

#include <glm/glm.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics_raycaster.h"
#include "platform/pointer_handlers.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace liftload {

// GoogleTest picks this overload up by argument-dependent lookup when it prints a Rect in a failed
// check, so the message shows the four numbers.
inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "{x " << rect.x << ", y " << rect.y << ", w " << rect.width << ", h " << rect.height
       << "}";
}

// A small UI on the headless device: a canvas, an event system, helpers to add elements and
// to play pointer events frame by frame.
class UIFixture {
 public:
  explicit UIFixture(glm::ivec2 screen = HeadlessDevice::kDefaultScreen)
      : device(screen), engine(device) {
    GameObject& system = scene().CreateObject("EventSystem");
    events = &system.AddComponent<EventSystem>();
    canvasObject = &scene().CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }

  Scene& scene() { return engine.scene(); }

  // An element pinned to a point of its parent (canvas units, y up).
  GameObject& Element(const std::string& name, GameObject* parent, glm::vec2 size,
                      glm::vec2 position = glm::vec2(0.0f),
                      glm::vec2 anchor = glm::vec2(0.5f, 0.5f)) {
    // A null parent means the canvas itself, so top-level elements need no special call.
    GameObject& object = scene().CreateObject(name, parent != nullptr ? parent : canvasObject);
    RectTransform::Of(object).Place(anchor, size, position);
    return object;
  }

  Image& Panel(const std::string& name, GameObject* parent, glm::vec2 size,
               glm::vec2 position = glm::vec2(0.0f)) {
    return Element(name, parent, size, position).AddComponent<Image>();
  }

  Button& MakeButton(const std::string& name, GameObject* parent, glm::vec2 position,
                     glm::vec2 size = {300.0f, 120.0f}) {
    GameObject& object = Element(name, parent, size, position);
    object.AddComponent<Image>();
    return object.AddComponent<Button>();
  }

  Text& Label(const std::string& name, GameObject* parent, const std::string& text) {
    GameObject& object = scene().CreateObject(name, parent != nullptr ? parent : canvasObject);
    // Unlike the other helpers, a label takes no size or position, because it is stretched over
    // its parent.
    RectTransform::Of(object).Stretch();
    Text& label = object.AddComponent<Text>();
    label.text = text;
    return label;
  }

  // A camera at z = -10 looking along +Z with scene picking, and a box of 2 units at the
  // origin under the middle of the screen.
  GameObject& PickableBox(const std::string& name) {
    GameObject& camera = scene().CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().localPosition = {0.0f, 0.0f, -10.0f};
    camera.AddComponent<Camera>();
    // The raycaster pointer stays null until this helper has run, so a test must call it before
    // using that member.
    raycaster = &camera.AddComponent<PhysicsRaycaster>();
    GameObject& box = scene().CreateObject(name);
    box.AddComponent<BoxCollider>(glm::vec3(2.0f));
    return box;
  }

  // The object must have a RectTransform, since the result of the lookup is used without a check.
  // The value is in screen coordinates, as the gesture helpers expect.
  glm::vec2 Centre(const GameObject& object) const {
    return object.GetComponent<RectTransform>()->ScreenRect().center();
  }

  // Runs one whole frame with the device's fixed step as its delta time. Events passed together
  // all belong to that one frame; an empty list lets time pass without input.
  void Frame(std::vector<PointerEvent> pointer = {}) {
    FrameInput input;
    input.deltaTime = device.step();
    input.pointer = std::move(pointer);
    engine.RunFrame(input);
  }

  void Press(glm::vec2 at) { Frame({{PointerEvent::Type::Down, at}}); }
  void Move(glm::vec2 to) { Frame({{PointerEvent::Type::Move, to}}); }
  void Release(glm::vec2 at) { Frame({{PointerEvent::Type::Up, at}}); }
  // Press and release fall in separate frames, so a tap always takes two.
  void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
  }
  // Spreads the moves evenly and ends exactly on the target. From x = 0 to x = 100 with 4 moves,
  // the pointer goes to 25, 50, 75 and 100 and is then released at 100, which takes 6 frames. With
  // 0 moves the loop is skipped, so nothing is divided by zero and only the press and the release
  // remain.
  void Drag(glm::vec2 from, glm::vec2 to, int moves) {
    Press(from);
    for (int i = 1; i <= moves; ++i) {
      Move(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(moves)));
    }
    Release(to);
  }

  // Must stay declared before the engine, which is constructed from it; members are built in this
  // order and destroyed in reverse.
  HeadlessDevice device;
  Engine engine;
  EventSystem* events = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  PhysicsRaycaster* raycaster = nullptr;
};

// Writes down every pointer event it gets, as "down", "begin", "drag", "end", "up", "click",
// with "*" after those that came while dragging.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  std::vector<std::string> events;
  PointerEventData last;

  void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Note("click", d); }
  void OnBeginDrag(const PointerEventData& d) override { Note("begin", d); }
  void OnDrag(const PointerEventData& d) override { Note("drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Note("end", d); }

 private:
  // The star records the dragging flag as it was when the event arrived, so a test can tell a
  // click or release during a drag from a plain one.
  void Note(const std::string& name, const PointerEventData& d) {
    events.push_back(d.dragging ? name + "*" : name);
    last = d;
  }
};

}  // namespace liftload
