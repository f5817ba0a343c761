#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace liftload {

class Text;

// Sizes a label's chip (its own rectangle) to the text it carries: the chip grows with the
// text up to maxWidth; beyond that the text shrinks and wraps by its own fit rules, and the
// chip grows in height for a second line. The text's rectangle is kept inset by the padding,
// so the chip always holds it. Runs every late update, after the game wrote its texts.
class ChipFitter : public Component {
 public:
  Ref<Text> text;
  glm::vec2 padding{16.0f, 6.0f};  // each side, canvas units
  float minWidth = 0.0f;
  float maxWidth = 1.0e6f;
  float minHeight = 0.0f;
  int maxLines = 2;
  float leading = 0.0f;  // room kept before the text for a badge, canvas units

  void LateUpdate() override { Fit(); }
  // Sizes the chip now (also for tests and dumps taken before the next late update).
  void Fit();
};

}  // namespace liftload
