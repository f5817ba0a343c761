#pragma once

#include <glm/glm.hpp>

namespace liftload {

// The one rule of how the game fills a screen, for every device. The game is laid out for a
// portrait 9:16 screen. A taller one (most phones are 9:19.5 to 9:21, and a tall desktop
// window) is filled whole: the UI keeps its 1080 width and grows taller, its bars anchored to
// the screen's edges, and the 3D pictures keep their width and show more above and below. A
// wider one shows the 9:16 part, centred, with a plain colour at the sides. A window taller
// still than the tallest phones (9:24) is filled as far as that, centred.
class ScreenShape {
 public:
  static constexpr int ASPECT_WIDTH = 9;
  static constexpr int ASPECT_HEIGHT = 16;
  static constexpr int TALLEST_HEIGHT = 24;  // of ASPECT_WIDTH across
  static constexpr float FRAMING_ASPECT =
      static_cast<float>(ASPECT_WIDTH) / static_cast<float>(ASPECT_HEIGHT);

  // The part of a window (or a browser's canvas) the game is drawn in, in its pixels.
  struct GameArea {
    glm::ivec2 size{1};
    glm::ivec2 topLeft{0};   // from the window's top-left corner (pointer positions)
    glm::ivec2 glOrigin{0};  // from its lower-left corner (GL viewports)
  };
  static GameArea GameAreaOf(glm::ivec2 window);

  // The screen that what is framed for the 9:16 screen is laid out on: the screen itself when
  // it is 9:16 or wider; on a taller one its 9:16 middle, as wide as the screen (the extra
  // height is room above and below, not a narrower picture).
  static glm::vec2 Framing(glm::vec2 screen);
  // How much taller than its framing a screen is: 1 at 9:16 and wider, 19.5 / 16 at 9:19.5.
  static float Elongation(glm::vec2 screen);
};

}  // namespace liftload
