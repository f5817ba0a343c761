#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ui/rect.h"

namespace liftload {

class Camera;
class Canvas;
class GameObject;

// The rectangle of a UI element, placed in its parent's rectangle by anchors. Units are those
// of the canvas (1080 wide; 1920 high at 9:16, higher on a taller screen), y up, as a phone
// engine's UI has them.
//
// - anchorMin / anchorMax: fractions of the parent's rectangle (0,0 lower-left, 1,1
//   upper-right). Equal anchors pin the element to a point; different anchors stretch it.
// - pivot: the point of the element's own rectangle that anchoredPosition places and that
//   scale grows from (0,0 lower-left, 0.5,0.5 centre).
// - sizeDelta: the size beyond what the anchors span; with equal anchors it is the size.
// - anchoredPosition: offset of the pivot from the anchors' reference point. It is kept as the
//   transform's local position (x, y), so setting either sets both.
//
// The transform's local scale (x, y) scales the element and its children about the pivot;
// rotation is not used by the UI.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // The element's RectTransform, added when it has none (for the scene set-up).
  static RectTransform& Of(GameObject& object);

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(const glm::vec2& position);

  // Sets anchors, pivot, size and position in one call (point anchors: size is the size).
  void Place(const glm::vec2& anchor, const glm::vec2& size,
             const glm::vec2& position = glm::vec2(0.0f),
             const glm::vec2& pivotPoint = {0.5f, 0.5f});
  // Stretches over the parent between the given anchors, inset by offsetMin (lower-left
  // corner) and offsetMax (upper-right corner, usually negative or zero).
  void Stretch(const glm::vec2& min = glm::vec2(0.0f), const glm::vec2& max = glm::vec2(1.0f),
               const glm::vec2& offsetMin = glm::vec2(0.0f),
               const glm::vec2& offsetMax = glm::vec2(0.0f));

  // The element's rectangle in its own space: the corner is relative to the pivot.
  Rect rect() const;
  // The rectangle on the screen in pixels, origin top-left, y down, through the parents and the
  // canvas scale. Tapping its centre taps the element.
  Rect ScreenRect() const;
  // Screen pixels per unit of this element's own space (canvas scale times local scales).
  glm::vec2 ScreenScale() const;
  // The canvas the element is drawn on (the nearest one up the parents), or nullptr.
  Canvas* canvas() const;

  glm::vec2 LocalToScreenPoint(const glm::vec2& local) const;
  glm::vec2 ScreenToLocalPoint(const glm::vec2& screen) const;

  // Converts a screen point (pixels, origin top-left) to a point in the rectangle's own space
  // (relative to its pivot, canvas units, y up). The canvases here all fill the screen, so the
  // camera that renders them does not change the answer; it is taken so that callers can pass
  // the "UICamera" as they would on a phone. False when the rectangle is on no canvas.
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, glm::vec2 screen,
                                                 Camera* uiCamera, glm::vec2& local);
};

}  // namespace liftload
