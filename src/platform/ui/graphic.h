#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/rect.h"

namespace liftload {

class Canvas;
class RectTransform;
class Selectable;

// Something drawn on a canvas over its object's RectTransform: the base of Text and Image.
// A raycast target catches pointers (and so hides what is under it from scene picking); the
// topmost one under a point takes the press.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, 0..1
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // The RectTransform's screen rectangle (pixels, origin top-left); empty without one.
  Rect ScreenRect() const;

  // Active, enabled and on an active, enabled canvas.
  bool IsDrawn() const;
  // The colour to draw with: color, times the tint of a button or toggle that shows its
  // pressed or unpressable state through this graphic.
  glm::vec4 DrawColor() const;
  // The screen area the graphic is clipped to by RectMask2D parents; none when unclipped.
  std::optional<Rect> ScreenClipRect() const;
  // Drawn, a raycast target, and the screen point is inside its rectangle and its clip.
  bool IsRaycastHit(const glm::vec2& screenPoint) const;

 private:
  friend class Selectable;
  Ref<Selectable> tintSource_;
};

}  // namespace liftload
