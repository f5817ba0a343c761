#include "services/ad_controller.h"

namespace liftload {

void AdController::Awake() {
  instance = this;
}

void AdController::OnDestroy() {
  if (instance == this) {
    instance = nullptr;
  }
}

void AdController::LoadInterstitial() {
  if (hasInterstitial_) {
    return;
  }
  // No ad network answers yet: the request stays open and never loads.
  hasInterstitial_ = true;
}

void AdController::ShowInterstitial() {
  if (!hasInterstitial_ || !isInterstitialLoaded_) {
    return;
  }
  // Shown by the ad network once one is connected.
}

float AdController::GetBannerViewHeight() const {
  return 0.0f;
}

}  // namespace liftload
