#include "platform/interstitial_ad.h"

#include <utility>

#include "platform/house_ad_network.h"

namespace liftload {

InterstitialAd::InterstitialAd(std::string adUnitId) {
  if (HouseAdNetwork* network = HouseAdNetwork::instance) {
    slot_ = network->CreateSlot(HouseAdSlot::Kind::Interstitial, std::move(adUnitId));
    // The slot outlives no InterstitialAd: Destroy empties the handler first.
    slot_->onClosed = [this] {
      if (onAdClosed_) {
        ClosedHandler handler = onAdClosed_;  // the receiver may destroy this object
        handler(*this, AdEventArgs{});
      }
    };
  }
}

// Without Destroy the network takes the ad off the screen at its next frame; this may run
// while the scene is torn down, when nothing may be destroyed any more.
InterstitialAd::~InterstitialAd() {
  Abandon(slot_);
}

void InterstitialAd::LoadAd(const AdRequest& request) {
  if (slot_ && HouseAdNetwork::instance != nullptr) {
    HouseAdNetwork::instance->Load(slot_, request);
  }
}

bool InterstitialAd::IsLoaded() const {
  return slot_ && slot_->state == AdState::Loaded;
}

void InterstitialAd::Show() {
  if (IsLoaded() && HouseAdNetwork::instance != nullptr) {
    HouseAdNetwork::instance->Show(slot_);
  }
}

void InterstitialAd::Destroy() {
  if (!slot_) {
    return;
  }
  slot_->onClosed = nullptr;
  if (HouseAdNetwork::instance != nullptr) {
    HouseAdNetwork::instance->Release(slot_);
  }
  slot_.reset();
}

void InterstitialAd::SetOnAdClosed(ClosedHandler handler) {
  onAdClosed_ = std::move(handler);
}

AdState InterstitialAd::state() const {
  return slot_ ? slot_->state : AdState::Idle;
}

}  // namespace liftload
