/*
 * Forwards loads and shows of one slot to the current network and turns the slot's onRewarded into
 * NotifyRewarded. Constructed without a network it never gets a slot, so its calls do nothing and
 * it reports Idle and zero seconds.
 */
#include "platform/house_rewarded_video.h"

#include "platform/house_ad_network.h"

namespace liftload {

HouseRewardedVideo::HouseRewardedVideo() {
  if (HouseAdNetwork* network = HouseAdNetwork::instance) {
    slot_ = network->CreateSlot(HouseAdSlot::Kind::Video, "");
    // Emptied by the destructor before this object goes.
    slot_->onRewarded = [this] { NotifyRewarded({"coins", 10.0}); };
  }
}

HouseRewardedVideo::~HouseRewardedVideo() {
  Abandon(slot_);
}

void HouseRewardedVideo::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  if (slot_ && HouseAdNetwork::instance != nullptr) {
    slot_->adUnitId = adUnitId;
    HouseAdNetwork::instance->Load(slot_, request);
  }
}

bool HouseRewardedVideo::IsLoaded() const {
  return slot_ && !slot_->destroyed && slot_->state == AdState::Loaded;
}

void HouseRewardedVideo::Show() {
  if (IsLoaded() && HouseAdNetwork::instance != nullptr) {
    HouseAdNetwork::instance->Show(slot_);
  }
}

AdState HouseRewardedVideo::state() const {
  return slot_ ? slot_->state : AdState::Idle;
}

float HouseRewardedVideo::secondsLeft() const {
  // The slot has one timer for both uses, so during a load this is the time left of the load.
  return slot_ ? slot_->secondsLeft : 0.0f;
}

}  // namespace liftload
