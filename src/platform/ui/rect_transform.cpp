/*
 * Computes where UI rectangles lie by walking up to the nearest canvas and composing one Frame per
 * level on the way back down. Sizes, screen rectangles and point conversions all start from
 * FrameOf, so they agree with each other. Nothing is cached: a change to an anchor, a size or a
 * parent shows in the next call, and each call costs a walk up the parents.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"

namespace liftload {

namespace {

// Where an element's own space sits on its canvas: canvas point = origin + scale * local.
// Canvas points are in canvas units from the canvas's lower-left corner, y up.
struct Frame {
  // Null means that no canvas was found up the parents; callers test this before converting to or
  // from the screen.
  const Canvas* canvas = nullptr;
  glm::vec2 origin{0.0f};
  glm::vec2 scale{1.0f};
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.5f};

  // Local points are relative to the pivot, so the lower-left corner is at minus pivot times size.
  glm::vec2 localMin() const { return -pivot * size; }
  glm::vec2 ToCanvas(const glm::vec2& local) const { return origin + scale * local; }
};

Frame FrameOf(const GameObject* object);

Frame CanvasFrame(const Canvas& canvas, const RectTransform* own) {
  Frame frame;
  frame.canvas = &canvas;
  frame.size = canvas.size();
  frame.pivot = own != nullptr ? own->pivot : glm::vec2(0.5f);
  // Puts the canvas's lower-left corner at canvas point (0, 0): a 1080 x 1920 canvas with a
  // centred pivot has its origin at (540, 960).
  frame.origin = frame.pivot * frame.size;
  return frame;
}

Frame ChildFrame(const RectTransform& rect, const Frame& parent) {
  glm::vec2 parentMin = parent.localMin();
  glm::vec2 anchorMinPoint = parentMin + rect.anchorMin * parent.size;
  glm::vec2 anchorMaxPoint = parentMin + rect.anchorMax * parent.size;
  // The pivot picks the reference point between the two anchors, per axis. In a parent 1080 wide
  // with a centred pivot, anchors 0 and 1 lie at -540 and 540, so a pivot of 0.5 gives 0; a
  // sizeDelta of -40 makes the element 1040 wide.
  glm::vec2 reference = glm::mix(anchorMinPoint, anchorMaxPoint, rect.pivot);
  glm::vec3 localScale = rect.transform().localScale;

  Frame frame;
  frame.canvas = parent.canvas;
  frame.size = anchorMaxPoint - anchorMinPoint + rect.sizeDelta;
  frame.pivot = rect.pivot;
  // The position goes through the parent's scale only. The element's own scale enters below, so
  // scaling it leaves its pivot in place.
  frame.origin = parent.ToCanvas(reference + rect.anchoredPosition());
  frame.scale = parent.scale * glm::vec2(localScale.x, localScale.y);
  return frame;
}

// Objects without a RectTransform between UI elements pass their parent's rectangle through.
Frame FrameOf(const GameObject* object) {
  if (object == nullptr) {
    return Frame{};
  }
  const RectTransform* rect = object->GetComponent<RectTransform>();
  // A canvas ends the walk, so nothing above it, nor its own anchors and scale, affects its
  // children.
  if (const Canvas* canvas = object->GetComponent<Canvas>()) {
    return CanvasFrame(*canvas, rect);
  }
  Frame parent = FrameOf(object->parent());
  return rect != nullptr ? ChildFrame(*rect, parent) : parent;
}

bool ScreenToLocal(const GameObject& object, const glm::vec2& screen, glm::vec2& local) {
  Frame frame = FrameOf(&object);
  // A zero scale cannot be inverted. On failure local is left untouched.
  if (frame.canvas == nullptr || frame.scale.x == 0.0f || frame.scale.y == 0.0f) {
    return false;
  }
  local = (frame.canvas->ScreenToCanvasPoint(screen) - frame.origin) / frame.scale;
  return true;
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* rect = object.GetComponent<RectTransform>()) {
    return *rect;
  }
  return object.AddComponent<RectTransform>();
}

glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec3& local = transform().localPosition;
  return {local.x, local.y};
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
  // The depth in localPosition.z is kept.
  glm::vec3& local = transform().localPosition;
  local.x = position.x;
  local.y = position.y;
}

void RectTransform::Place(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position,
                          const glm::vec2& pivotPoint) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = pivotPoint;
  sizeDelta = size;
  SetAnchoredPosition(position);
}

void RectTransform::Stretch(const glm::vec2& min, const glm::vec2& max, const glm::vec2& offsetMin,
                            const glm::vec2& offsetMax) {
  anchorMin = min;
  anchorMax = max;
  sizeDelta = offsetMax - offsetMin;
  // Uses the current pivot, so set pivot before calling this; changing it later shifts the
  // element. Offsets (20, 20) and (-20, -20) give a sizeDelta of -40 and, with a centred pivot,
  // position 20 - 20 = 0.
  SetAnchoredPosition(offsetMin + sizeDelta * pivot);
}

// Needs no canvas: without one the outermost parent has size zero, and sizeDelta alone still gives
// a size.
Rect RectTransform::rect() const {
  Frame frame = FrameOf(&gameObject());
  glm::vec2 min = frame.localMin();
  return {min.x, min.y, frame.size.x, frame.size.y};
}

Rect RectTransform::ScreenRect() const {
  Frame frame = FrameOf(&gameObject());
  if (frame.canvas == nullptr) {
    return Rect{};
  }
  glm::vec2 a = frame.canvas->CanvasToScreenPoint(frame.ToCanvas(frame.localMin()));
  glm::vec2 b = frame.canvas->CanvasToScreenPoint(frame.ToCanvas(frame.localMin() + frame.size));
  // The screen's y axis points down and a negative scale mirrors the element, so the two converted
  // corners are sorted instead of assuming which is upper left.
  glm::vec2 topLeft = glm::min(a, b);
  glm::vec2 size = glm::abs(b - a);
  return {topLeft.x, topLeft.y, size.x, size.y};
}

glm::vec2 RectTransform::ScreenScale() const {
  Frame frame = FrameOf(&gameObject());
  if (frame.canvas == nullptr) {
    return glm::vec2(0.0f);
  }
  return frame.scale * frame.canvas->scaleFactor();
}

Canvas* RectTransform::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

glm::vec2 RectTransform::LocalToScreenPoint(const glm::vec2& local) const {
  Frame frame = FrameOf(&gameObject());
  if (frame.canvas == nullptr) {
    return glm::vec2(0.0f);
  }
  return frame.canvas->CanvasToScreenPoint(frame.ToCanvas(local));
}

glm::vec2 RectTransform::ScreenToLocalPoint(const glm::vec2& screen) const {
  glm::vec2 local(0.0f);
  // The result is ignored, so failure returns (0, 0), which is also the pivot's own position; use
  // ScreenPointToLocalPointInRectangle to tell them apart.
  ScreenToLocal(gameObject(), screen, local);
  return local;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screen,
                                                       Camera* uiCamera, glm::vec2& local) {
  (void)uiCamera;  // every canvas fills the screen, whichever camera draws it
  return ScreenToLocal(rect.gameObject(), screen, local);
}

}  // namespace liftload
