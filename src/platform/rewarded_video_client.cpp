#include "platform/rewarded_video_client.h"

#include <utility>

namespace liftload {

namespace {

std::shared_ptr<RewardedVideoClient>& Installed() {
  static std::shared_ptr<RewardedVideoClient> client;
  return client;
}

}  // namespace

RewardedVideoClient& RewardedVideoClient::Instance() {
  static RewardedVideoClient withoutVideos;
  std::shared_ptr<RewardedVideoClient>& installed = Installed();
  return installed ? *installed : withoutVideos;
}

void RewardedVideoClient::SetInstance(std::shared_ptr<RewardedVideoClient> client) {
  Installed() = std::move(client);
}

void RewardedVideoClient::NotifyRewarded(const Reward& reward) {
  // Forgotten before the call, so that a receiver that names a receiver again is kept.
  RewardedHandler receiver = std::move(onRewarded_);
  onRewarded_ = nullptr;
  if (receiver) {
    receiver(*this, reward);
  }
}

}  // namespace liftload
