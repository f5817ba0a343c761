#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/device.h"

namespace liftload {

// Fits the root rectangle of a screen's UI into the part of the screen that is fully visible
// (clear of notches and system bars) and below the ad banner at the top. It sets only the
// rectangle's anchors, once; later changes of the safe area or the banner are not followed.
//
// Once means when the element first comes up: as it wakes if the ad controller has already had
// its first frame (or the run has no ads), so that a screen shown during a frame is never drawn
// unfitted; otherwise when it starts, with the banner as it is then.
class SafeAreaApplier : public Component {
 public:
  struct Anchors {
    glm::vec2 min;
    glm::vec2 max;
  };

  void Awake() override;
  void Start() override;

  // The anchors for a safe area (pixels, origin bottom-left, y up) on a screen of the given
  // size, less a banner of bannerHeight pixels at its top.
  static Anchors Compute(const ScreenRect& safeAreaFromBottom, glm::ivec2 screen,
                         float bannerHeight);
  // The device's safe area (origin top-left, y down) turned to origin bottom-left, y up.
  static ScreenRect FromBottom(const ScreenRect& safeAreaFromTop, glm::ivec2 screen);

 private:
  void Apply();
  bool applied_ = false;
};

}  // namespace liftload
