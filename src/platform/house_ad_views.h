#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "platform/house_ad_texts.h"

namespace liftload {

class GameObject;

// How the house network's ads look, built from UI elements on the network's canvas:
//
// - "Banner": a strip of the banner's size at the top (or bottom) of the safe area, centred,
//   with the ad badge and the creative's headline.
// - "Interstitial": a backdrop over the whole screen that keeps touches off the game, a card
//   with the headline and the text, and "ButtonClose" in the safe area's top right corner.
// - "RewardedVideo": a dark backdrop, the headline and the text, the seconds left ("Countdown")
//   over a bar that runs out ("Bar/Fill"), the reward note and "ButtonClose".
class HouseAdViews {
 public:
  using CloseAction = std::function<void()>;

  // sizePixels: the banner's size in screen pixels.
  static GameObject& Banner(GameObject& canvas, const HouseAdTexts& texts,
                            const HouseAdTexts::Creative& creative, glm::vec2 sizePixels,
                            bool atTop);
  static GameObject& Interstitial(GameObject& canvas, const HouseAdTexts& texts,
                                  const HouseAdTexts::Creative& creative, CloseAction onClose);
  static GameObject& Video(GameObject& canvas, const HouseAdTexts& texts,
                           const HouseAdTexts::Creative& creative, CloseAction onClose);
  // Shows the seconds left of a video's countdown.
  static void ShowCountdown(GameObject& video, const HouseAdTexts& texts, float secondsLeft);
};

}  // namespace liftload
