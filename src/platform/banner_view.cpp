#include "platform/banner_view.h"

#include <utility>

#include "platform/house_ad_network.h"

namespace liftload {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position) : size_(size) {
  if (HouseAdNetwork* network = HouseAdNetwork::instance) {
    slot_ = network->CreateSlot(HouseAdSlot::Kind::Banner, std::move(adUnitId));
    slot_->widthDp = size.width;
    slot_->heightDp = size.height;
    slot_->atTop = position == AdPosition::Top;
  }
}

// Without Destroy the network takes the ad off the screen at its next frame; this may run
// while the scene is torn down, when nothing may be destroyed any more.
BannerView::~BannerView() {
  Abandon(slot_);
}

void BannerView::LoadAd(const AdRequest& request) {
  if (slot_ && HouseAdNetwork::instance != nullptr) {
    HouseAdNetwork::instance->Load(slot_, request);
  }
}

float BannerView::GetHeightInPixels() const {
  return destroyed_ ? 0.0f : static_cast<float>(size_.height) * HouseAdNetwork::Density();
}

void BannerView::Destroy() {
  destroyed_ = true;
  if (slot_ && HouseAdNetwork::instance != nullptr) {
    HouseAdNetwork::instance->Release(slot_);
  }
  slot_.reset();
}

AdState BannerView::state() const {
  return slot_ ? slot_->state : AdState::Idle;
}

bool BannerView::IsShown() const {
  return slot_ && slot_->state == AdState::Loaded && static_cast<bool>(slot_->view);
}

}  // namespace liftload
