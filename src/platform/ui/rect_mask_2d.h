#pragma once

#include "platform/component.h"
#include "platform/ui/rect.h"

namespace liftload {

// Clips the graphics below its object to its object's rectangle, for drawing and for pointer
// hits alike: the pages of a scroll view outside its viewport are neither seen nor pressed.
class RectMask2D : public Component {
 public:
  // The clipping area in screen pixels (origin top-left).
  Rect ScreenRect() const;
};

}  // namespace liftload
