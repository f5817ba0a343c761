/*
 * Stretches the shade over its canvas at Start and on every Update, by measuring the canvas and
 * the parent on the screen and turning the gaps between their edges into offsets from the parent's
 * corners.
 */
#include "screens/screen_shade.h"

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace liftload {

void ScreenShade::Start() {
  CoverCanvas();
}

void ScreenShade::Update() {
  CoverCanvas();
}

void ScreenShade::CoverCanvas() {
  RectTransform& shade = RectTransform::Of(gameObject());
  Canvas* canvas = shade.canvas();
  GameObject* parent = gameObject().parent();
  if (canvas == nullptr || parent == nullptr) {
    return;
  }
  // Both rectangles on the screen (pixels, y down), the difference in the parent's units.
  const Rect whole = canvas->rectTransform().ScreenRect();
  const RectTransform& within = RectTransform::Of(*parent);
  const Rect inner = within.ScreenRect();
  const glm::vec2 scale = within.ScreenScale();
  // The offsets are divided by this scale; at zero the rectangle keeps its last values.
  if (scale.x <= 0.0f || scale.y <= 0.0f) {
    return;
  }
  // Pixels run down but offsets run up, hence parent minus canvas for the bottom edge: 1900 - 2000
  // at scale 2 gives -50, which is 50 units below the parent.
  const glm::vec2 lowerLeft{(whole.x - inner.x) / scale.x,
                            ((inner.y + inner.height) - (whole.y + whole.height)) / scale.y};
  const glm::vec2 upperRight{((whole.x + whole.width) - (inner.x + inner.width)) / scale.x,
                             (inner.y - whole.y) / scale.y};
  shade.Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, lowerLeft, upperRight);
}

}  // namespace liftload
