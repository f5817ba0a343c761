#pragma once

#include <string>
#include <vector>

namespace liftload {

// What the house network's ads say, in the player's language. The network itself knows no
// texts: the game hands them in, and its ads advertise the game's own things.
struct HouseAdTexts {
  struct Creative {
    std::string headline;
    std::string body;  // "\n" breaks a line
  };

  std::vector<Creative> creatives;  // shown in turn, one per ad
  std::string badge = "AD";         // marks every ad as one
  std::string close = "\xC3\x97";   // the close button's caption (a multiplication sign)
  std::string countdown = "%1";     // a video's time left; "%1" becomes whole seconds
  std::string rewardNote;           // under a video: the reward needs the whole video
};

}  // namespace liftload
