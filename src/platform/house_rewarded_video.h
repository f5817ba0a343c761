#pragma once

#include <memory>
#include <string>

#include "platform/house_ad_slot.h"
#include "platform/rewarded_video_client.h"

namespace liftload {

// The house network's rewarded video: a full-screen countdown of HouseAdNetwork::VIDEO_SECONDS
// with a close button. Watched to the end it pays its receiver (a frame later, on the main
// thread) and closes itself; closed early it pays nothing. After each show the network gets the
// next video ready by itself, so a later video may be loaded again without another request.
class HouseRewardedVideo : public RewardedVideoClient {
 public:
  HouseRewardedVideo();
  ~HouseRewardedVideo() override;

  void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
  bool IsLoaded() const override;
  void Show() override;

  AdState state() const;
  // Seconds of the countdown left while it plays.
  float secondsLeft() const;

 private:
  std::shared_ptr<HouseAdSlot> slot_;
};

}  // namespace liftload
