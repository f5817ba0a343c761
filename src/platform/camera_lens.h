#pragma once

#include <algorithm>

namespace liftload {

// What of a camera's projection tells how large a thing looks: the one place the game and the
// renderer ask how much of the screen's height an upright thing fills (to pick a coarser mesh
// or a picture for what is small).
struct CameraLens {
  float tanHalfFieldOfView = 0.0f;      // perspective: the tangent of half the vertical view
  float nearClip = 0.0f;                // perspective: nearer than this counts as at it
  float orthographicHalfHeight = 0.0f;  // orthographic: half the view's height; 0: perspective

  // How much of the screen's height an upright thing this tall fills at this view depth.
  float ScreenHeightFraction(float height, float depth) const {
    if (orthographicHalfHeight > 0.0f) {
      return height / (2.0f * orthographicHalfHeight);
    }
    return height / (2.0f * std::max(depth, nearClip) * tanHalfFieldOfView);
  }
};

}  // namespace liftload
