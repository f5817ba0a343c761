#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/game_object.h"
#include "platform/ref.h"

namespace liftload {

// Where an ad of the house network stands. Loading ends in Loaded or Failed after a short while
// of game time; a shown ad is Showing until the player closes it (or a video ends), then Closed.
enum class AdState { Idle, Loading, Loaded, Failed, Showing, Closed };

// "idle", "loading", "loaded", "failed", "shown", "closed": as scripts and dumps spell them.
inline const char* AdStateName(AdState state) {
  switch (state) {
    case AdState::Idle:
      return "idle";
    case AdState::Loading:
      return "loading";
    case AdState::Loaded:
      return "loaded";
    case AdState::Failed:
      return "failed";
    case AdState::Showing:
      return "shown";
    case AdState::Closed:
      return "closed";
  }
  return "idle";
}

// The network's record of one ad (a banner, an interstitial or the rewarded video), shared by
// the network and the client object the game holds, so that either may go first.
struct HouseAdSlot {
  enum class Kind { Banner, Interstitial, Video };

  Kind kind = Kind::Banner;
  std::string adUnitId;
  AdState state = AdState::Idle;
  float secondsLeft = 0.0f;  // of the load while Loading, of the countdown while a video plays
  bool destroyed = false;    // the game let go of it: no view, no events
  Ref<GameObject> view;      // what is on screen for it, if anything
  int widthDp = 0;           // a banner's size and place
  int heightDp = 0;
  bool atTop = true;
  // Told when the player closes the ad (interstitials), on the main thread, a frame later.
  std::function<void()> onClosed;
  // Told when a video has been watched to its end, likewise.
  std::function<void()> onRewarded;
};

// The client object let go of the ad without Destroy: no more events; the network clears it
// away (view included) at its next frame.
inline void Abandon(const std::shared_ptr<HouseAdSlot>& slot) {
  if (slot) {
    slot->destroyed = true;
    slot->onClosed = nullptr;
    slot->onRewarded = nullptr;
  }
}

}  // namespace liftload
