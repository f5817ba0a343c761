#pragma once

#include "services/ad_controller.h"

namespace liftload::testing {

// The ad controller as the stage sees it, counting what it is asked to do.
class RecordingAdController : public AdController {
 public:
  void LoadInterstitial() override {
    ++loads;
    AdController::LoadInterstitial();
  }
  void ShowInterstitial() override {
    ++shows;
    AdController::ShowInterstitial();
  }

  int loads = 0;
  int shows = 0;
};

}  // namespace liftload::testing
