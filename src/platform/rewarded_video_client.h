#pragma once

#include <functional>
#include <memory>
#include <string>

namespace liftload {

class AdRequest;

// The ad network's one shared rewarded video for the whole run. Screens ask whether a video has
// loaded, name the receiver of its reward and show it. This base is the client of a run without
// an ad network: it never has a video, so no screen offers one. An ad network derives from it
// and installs itself with SetInstance.
//
// A finished video pays exactly one receiver once: naming a receiver replaces the one named
// before, and the receiver is forgotten as soon as it is paid. So a screen that names itself
// again for a later video, or a video started from another screen, never pays twice.
// Implementations call NotifyRewarded on the main thread (between frames), since receivers
// change the player record and the UI.
class RewardedVideoClient {
 public:
  // What the network says the video was worth; the game pays a fixed amount and ignores it.
  struct Reward {
    std::string type;
    double amount = 0.0;
  };
  using RewardedHandler = std::function<void(RewardedVideoClient& sender, const Reward& args)>;

  RewardedVideoClient() = default;
  RewardedVideoClient(const RewardedVideoClient&) = delete;
  RewardedVideoClient& operator=(const RewardedVideoClient&) = delete;
  virtual ~RewardedVideoClient() = default;

  // The installed client, else one that never has a video.
  static RewardedVideoClient& Instance();
  // nullptr goes back to the client without videos.
  static void SetInstance(std::shared_ptr<RewardedVideoClient> client);

  // Asks the network for a video of the ad unit; a client without videos ignores it.
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) {
    (void)request;
    (void)adUnitId;
  }
  // A video has finished loading and can be shown now.
  virtual bool IsLoaded() const { return false; }
  // Plays the loaded video; nothing happens when none is loaded.
  virtual void Show() {}

  // The receiver of the reward of the video about to be shown.
  void SetRewardedHandler(RewardedHandler handler) { onRewarded_ = std::move(handler); }

 protected:
  // The player watched the video to the end: pays the named receiver, if any, and forgets it.
  void NotifyRewarded(const Reward& reward);

 private:
  RewardedHandler onRewarded_;
};

}  // namespace liftload
