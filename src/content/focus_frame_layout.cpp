/*
 * Builds the hidden focus outline as a parent with four child bars anchored to its edges, so that
 * resizing the parent's rectangle reshapes the outline while the bars keep their thickness.
 */
#include "content/focus_frame_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace liftload {

namespace {

// A strong blue that reads against the cream cards, the orange buttons and the stage's navy.
constexpr glm::vec4 FOCUS_COLOR{0.10f, 0.45f, 1.0f, 1.0f};

void Bar(GameObject& frame, const char* name, glm::vec2 min, glm::vec2 max, glm::vec2 offsetMin,
         glm::vec2 offsetMax) {
  GameObject& bar = frame.scene().CreateObject(name, &frame);
  bar.layer = Layers::UI;
  RectTransform::Of(bar).Stretch(min, max, offsetMin, offsetMax);
  Image& image = bar.AddComponent<Image>();
  image.color = FOCUS_COLOR;
  image.raycastTarget = false;
}

}  // namespace

Ref<RectTransform> FocusFrameLayout::Build(GameObject& canvas) {
  GameObject& frame = UiStyle::Element(canvas, "KeyboardFocus");
  const float t = THICKNESS;
  // The offsets point inwards: with a thickness of 10, a frame of 300 by 100 has Top over y 90 to
  // 100 and Left over x 0 to 10, overlapping in the corner.
  Bar(frame, "Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -t}, {0.0f, 0.0f});
  Bar(frame, "Bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, t});
  Bar(frame, "Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {t, 0.0f});
  Bar(frame, "Right", {1.0f, 0.0f}, {1.0f, 1.0f}, {-t, 0.0f}, {0.0f, 0.0f});
  frame.SetActive(false);
  return frame.GetComponent<RectTransform>();
}

}  // namespace liftload
