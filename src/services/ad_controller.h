#pragma once

#include <memory>
#include <string>

#include "platform/ad_request.h"
#include "platform/banner_view.h"
#include "platform/component.h"
#include "platform/interstitial_ad.h"

namespace liftload {

// The ads of the game: a banner at the top for the whole run, an interstitial offered between
// stages, and the one request for the rewarded video that the hint screen offers. The one
// controller publishes itself in `instance` while it exists; a run without ads has none.
//
// Interstitial cycle: none → LoadInterstitial (each stage start) → loading → loaded →
// ShowInterstitial (between stages) → on the screen → closed by the player → HandleOnAdClosed
// → none. A load that fails is never retried: the failed interstitial keeps its place until the
// end of the run, since only a close frees it.
class AdController : public Component {
 public:
  // What the house network issued for the game.
  static constexpr const char* APP_ID = "house-pub-7046215338910425~5518043962";
  static constexpr const char* AD_UNIT_ID_BANNER = "house-pub-7046215338910425/2150378841";
  static constexpr const char* AD_UNIT_ID_INTERSTITIAL = "house-pub-7046215338910425/6731927590";
  static constexpr const char* AD_UNIT_ID_MOVIE_REWARD = "house-pub-7046215338910425/9384651207";
  // The developer's phone, served test ads.
  static constexpr const char* TEST_DEVICE_ID = "3F9A1C07E52B48D6A0C4E19B7D2F6A83";

  static inline AdController* instance = nullptr;

  // Every load takes a fresh one: the two test devices, in this order, and nothing else.
  static AdRequest GetAdRequest();

  ~AdController() override;

  void Awake() override;
  // The first frame: the network, the rewarded video, the banner.
  void Start() override;
  void OnDestroy() override;

  // Requests an interstitial unless one exists already (loading, loaded, failed or on screen).
  virtual void LoadInterstitial();
  // Shows the interstitial if it has finished loading; otherwise nothing, and no later show.
  virtual void ShowInterstitial();
  // The banner's height in screen pixels; 0 without a banner.
  virtual float GetBannerViewHeight() const;
  // The player closed the interstitial: it goes, and the next stage start requests another.
  void HandleOnAdClosed(InterstitialAd& sender, const AdEventArgs& args);

  // For automation: "none" without an interstitial, else its state (loading, loaded, failed,
  // shown).
  std::string InterstitialState() const;
  const BannerView* banner() const { return bannerView.get(); }

 private:
  std::unique_ptr<BannerView> bannerView;
  std::unique_ptr<InterstitialAd> interstitial;
};

}  // namespace liftload
