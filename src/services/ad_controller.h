#pragma once

#include "platform/component.h"

namespace liftload {

// The ads of the game: a banner for the whole run and an interstitial offered between stages.
// Until an ad network is connected no ad ever finishes loading, so nothing is shown and the
// banner has no height. The one controller publishes itself in `instance` while it exists.
class AdController : public Component {
 public:
  static inline AdController* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Requests an interstitial unless one exists already (loading, loaded or on screen).
  virtual void LoadInterstitial();
  // Shows the interstitial if it has finished loading; otherwise nothing, and no later show.
  virtual void ShowInterstitial();
  // The banner's height in screen pixels; 0 without a banner.
  virtual float GetBannerViewHeight() const;

  bool hasInterstitial() const { return hasInterstitial_; }
  bool isInterstitialLoaded() const { return isInterstitialLoaded_; }

 private:
  bool hasInterstitial_ = false;
  bool isInterstitialLoaded_ = false;
};

}  // namespace liftload
