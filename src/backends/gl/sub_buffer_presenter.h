#pragma once

#include <memory>
#include <vector>

#include "backends/gl/frame_damage.h"

namespace liftload {

// Shows only some rectangles of the window's back buffer, where the window is an X11 one drawn
// through GLX with Mesa's copy of part of a back buffer (a software rasteriser has it): a frame
// drawn again only where it changed is sent to the screen only there, and one where nothing
// changed is not sent at all. The back buffer keeps the whole frame, as after a swap.
class SubBufferPresenter {
 public:
  // nullptr where the current context cannot copy part of its back buffer (or the window is
  // not an X11 one).
  static std::unique_ptr<SubBufferPresenter> Create(bool x11Window);

  // Copies the rectangles (window pixels from the bottom left) to the screen.
  void Show(const std::vector<FrameDamage::Rect>& rects) const;

 private:
  using Display = void;
  using Drawable = unsigned long;
  using CopySubBuffer = void (*)(Display*, Drawable, int, int, int, int);

  SubBufferPresenter(CopySubBuffer copy, Display* display, Drawable drawable)
      : copy_(copy), display_(display), drawable_(drawable) {}

  CopySubBuffer copy_;
  Display* display_;
  Drawable drawable_;
};

}  // namespace liftload
