#pragma once

#include "platform/rewarded_video_client.h"

namespace liftload::testing {

// The ad network's video as a test plays it: loaded or not, shown on request, watched to the
// end when the test says so (or never, for a video closed early).
class FakeVideo : public RewardedVideoClient {
 public:
  bool loaded = true;
  int shows = 0;

  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
  void WatchToTheEnd() { NotifyRewarded({"coins", 10.0}); }
};

}  // namespace liftload::testing
