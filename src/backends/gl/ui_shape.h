#pragma once

namespace liftload {

// What one UI quad draws; the UI fragment shader branches on it. The values are shared with
// the shader source, so they are fixed.
enum class UiShape {
  RoundedRect = 0,
  Text = 1,
  Shadow = 2,
};

}  // namespace liftload
