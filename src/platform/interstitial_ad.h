#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/house_ad_slot.h"

namespace liftload {

class AdRequest;

// What an ad event carries besides its sender: nothing the game reads.
struct AdEventArgs {};

// A full-screen ad of the house network, shown between stages: a panel over everything with a
// close button. One object serves one load and one show; the closed event comes on the main
// thread in the frame after the player closes it.
class InterstitialAd {
 public:
  using ClosedHandler = std::function<void(InterstitialAd& sender, const AdEventArgs& args)>;

  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  void LoadAd(const AdRequest& request);
  // Finished loading and not shown yet.
  bool IsLoaded() const;
  // Puts the loaded ad on the screen; nothing when it is not loaded.
  void Show();
  // Takes it off the screen, if there, and stops its events.
  void Destroy();
  // The receiver of the closed event (one; a new one replaces it).
  void SetOnAdClosed(ClosedHandler handler);

  AdState state() const;

 private:
  std::shared_ptr<HouseAdSlot> slot_;
  ClosedHandler onAdClosed_;
};

}  // namespace liftload
