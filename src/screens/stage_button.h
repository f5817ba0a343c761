#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace liftload {

class Image;
class StageSelectController;
class Text;

// One numbered button of the stage select screen. Its face colour tells the player where they
// are: the next stage to play is orange, cleared and locked stages are dark grey, and locked
// ones cannot be pressed.
class StageButton : public Component {
 public:
  static constexpr glm::vec4 COLOR_OPEN{1.0f, 0.7f, 0.0f, 1.0f};
  static constexpr glm::vec4 COLOR_DIMMED{0.3f, 0.3f, 0.3f, 1.0f};

  Ref<Image> image;
  Ref<Text> text;
  Ref<StageSelectController> controller;
  int stage = 0;

  // Makes the button stand for _stage (1-based) of _controller's screen.
  void Init(Ref<StageSelectController> _controller, int _stage);
  void OnClick();

  // A stage can be played when it is the first one or the one before it has been cleared.
  static bool IsOpen(int stage);
  static bool IsCleared(int stage);
};

}  // namespace liftload
