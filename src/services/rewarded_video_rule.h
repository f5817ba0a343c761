#pragma once

#include "platform/ref.h"
#include "platform/rewarded_video_client.h"

namespace liftload {

class UserData;

// The rewarded video that the hint screen and the collection offer a player short of coins:
// REWARD coins for a video watched to its end, at most once every SPACING_HOURS on either
// screen (the record's timeLastWatchMovie, in local time). The reward goes to the screen that
// started the video, once.
class RewardedVideoRule {
 public:
  static constexpr int REWARD = 10;
  static constexpr double SPACING_HOURS = 3.0;

  // At least SPACING_HOURS since the last paid video; false without a record.
  static bool IsSpacedOut(const UserData* record);
  // Pays a video watched to its end: the time of the payment, the coins (which saves the
  // record with the new time), the analytics event, and a notice of what it paid.
  static void Pay(UserData& record);

  // Shows the shared video; its reward reaches screen's HandleRewardBasedVideoRewarded, unless
  // the screen is gone by the time the video ends.
  template <class Screen>
  static void ShowFor(Ref<Screen> screen) {
    RewardedVideoClient& client = RewardedVideoClient::Instance();
    client.SetRewardedHandler(
        [screen](RewardedVideoClient& sender, const RewardedVideoClient::Reward& args) {
          if (screen) {
            screen->HandleRewardBasedVideoRewarded(sender, args);
          }
        });
    client.Show();
  }
};

}  // namespace liftload
