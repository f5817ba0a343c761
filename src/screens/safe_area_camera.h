#pragma once

#include "platform/component.h"
#include "platform/device.h"

namespace liftload {

// Keeps the 3D picture of its camera below what covers the top of the screen (a phone's notch,
// the ad banner), by the same share of the height that the screens' UI is moved down
// (SafeAreaApplier), so that the elevators' labels stay clear of the stage's title and buttons.
// The picture moves down at the same size: the stage's framing leaves room at its foot. On a
// screen taller than 9:16 the picture already has room above its framing, and moves down only
// by what covers more than that. Followed every frame, as the banner comes and goes.
class SafeAreaCamera : public Component {
 public:
  void Update() override;

  // The share of the screen's height above the fitted UI for these insets and banner.
  static float TopShare(const ScreenRect& safeAreaFromTop, int screenWidth, int screenHeight,
                        float bannerHeight);
};

}  // namespace liftload
