#pragma once

#include <memory>
#include <string>

#include "platform/house_ad_slot.h"

namespace liftload {

class AdRequest;

// A size in density-independent points: one point is (screen width / 360) pixels.
struct AdSize {
  int width = 320;
  int height = 50;

  // The network's standard banner.
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// A banner strip of the house network, centred at the top or bottom of the safe area. It shows
// once its load has finished; until then, and after a failed load, the strip is empty but its
// place is kept (the height is the height of the size asked for).
class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  // Screen pixels of the size asked for; 0 once destroyed.
  float GetHeightInPixels() const;
  // Takes the strip off the screen for good.
  void Destroy();

  AdState state() const;
  // Loaded and on the screen.
  bool IsShown() const;

 private:
  std::shared_ptr<HouseAdSlot> slot_;
  AdSize size_;
  bool destroyed_ = false;
};

}  // namespace liftload
