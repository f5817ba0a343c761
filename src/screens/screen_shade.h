#pragma once

#include "platform/component.h"

namespace liftload {

// The shade behind a modal card covers the whole of its canvas, whatever rectangle its panel
// was fitted into: panels lie inside the safe area, below the banner, and the strips around
// them (the notch, the system bars, the banner's place) must darken with the rest. Its
// rectangle follows the canvas every frame it is shown.
class ScreenShade : public Component {
 public:
  void Start() override;
  void Update() override;

 private:
  void CoverCanvas();
};

}  // namespace liftload
