#pragma once

#include "platform/ref.h"

namespace liftload {

class GameObject;
class RectTransform;

// The keyboard's visible focus: an outline of four bars, over every panel and deaf to the
// pointer, placed by the keyboard controller around the focused button or person's label.
//
//   KeyboardFocus   Top, Bottom, Left, Right
class FocusFrameLayout {
 public:
  static constexpr float THICKNESS = 10.0f;  // canvas units

  // Built hidden; build it after every panel so that it is drawn over them.
  static Ref<RectTransform> Build(GameObject& canvas);
};

}  // namespace liftload
