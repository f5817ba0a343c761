/*
 * Starts the ad network and the banner at the first frame and runs a single interstitial slot.
 * LoadInterstitial fills the slot only while it is empty, and HandleOnAdClosed and OnDestroy empty
 * it again. Both ad views are owned here and are told to Destroy before their pointers are reset.
 */
#include "services/ad_controller.h"

#include "platform/house_ad_network.h"
#include "platform/ref.h"
#include "platform/rewarded_video_client.h"

namespace liftload {

AdRequest AdController::GetAdRequest() {
  return AdRequest::Builder()
      .AddTestDevice(TEST_DEVICE_ID)
      .AddTestDevice(AdRequest::TEST_DEVICE_SIMULATOR)
      .Build();
}

AdController::~AdController() {
  // The check keeps a controller that was replaced by a later one from withdrawing the later one's
  // entry.
  if (instance == this) {
    instance = nullptr;
  }
}

void AdController::Awake() {
  // The game has one scene, so the controller, its banner and its interstitial slot last for
  // the whole run as they are.
  instance = this;
}

void AdController::Start() {
  HouseAdNetwork::Initialize(APP_ID);
  RewardedVideoClient::Instance().LoadAd(GetAdRequest(), AD_UNIT_ID_MOVIE_REWARD);
  bannerView = std::make_unique<BannerView>(AD_UNIT_ID_BANNER, AdSize::Banner(), AdPosition::Top);
  bannerView->LoadAd(GetAdRequest());
}

void AdController::OnDestroy() {
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
  if (instance == this) {
    instance = nullptr;
  }
}

void AdController::LoadInterstitial() {
  if (interstitial) {
    return;
  }
  interstitial = std::make_unique<InterstitialAd>(AD_UNIT_ID_INTERSTITIAL);
  interstitial->LoadAd(GetAdRequest());
  // The callback holds a Ref and not this, so that a close notice arriving after the controller is
  // gone is dropped.
  Ref<AdController> self(this);
  interstitial->SetOnAdClosed([self](InterstitialAd& sender, const AdEventArgs& args) {
    if (self) {
      self->HandleOnAdClosed(sender, args);
    }
  });
}

void AdController::ShowInterstitial() {
  // The slot may be empty, still loading or failed here; the stage flow then goes on without an
  // ad.
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
  }
}

float AdController::GetBannerViewHeight() const {
  return bannerView ? bannerView->GetHeightInPixels() : 0.0f;
}

void AdController::HandleOnAdClosed(InterstitialAd& sender, const AdEventArgs& args) {
  (void)sender;
  (void)args;
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
}

std::string AdController::InterstitialState() const {
  return interstitial ? AdStateName(interstitial->state()) : "none";
}

}  // namespace liftload
