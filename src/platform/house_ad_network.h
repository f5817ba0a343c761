#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/house_ad_slot.h"
#include "platform/house_ad_texts.h"

namespace liftload {

class AdRequest;
class HouseRewardedVideo;

// The game's own ad network, run inside the game: it serves banners, interstitials and the
// rewarded video from the texts the game hands in, draws them with the UI on its own canvas
// over everything else, and times everything in game time, so that a script plays the same
// ads frame for frame.
//
// - A load finishes loadSeconds after it was asked for: loaded, or failed when failLoads is set
//   (then every load fails, and nothing is ever shown).
// - Events (an interstitial closed, a video rewarded) reach their receivers on the main thread
//   in the frame after they happened, as a phone's ad network hands them over from its own
//   thread.
// - One pixel density for every size: screen width / DP_PER_SCREEN_WIDTH pixels a point.
//
// The scene puts it on an object of its own with an overlay canvas; the client objects
// (BannerView, InterstitialAd, HouseRewardedVideo) find it through `instance`. Without a
// network their loads never finish.
class HouseAdNetwork : public Component {
 public:
  static constexpr float DP_PER_SCREEN_WIDTH = 360.0f;
  static constexpr float VIDEO_SECONDS = 5.0f;
  static constexpr int SORTING_ORDER = 1000;  // the ads' canvas is drawn over the game's

  static inline HouseAdNetwork* instance = nullptr;

  // Set by the scene.
  bool failLoads = false;
  float loadSeconds = 1.5f;
  std::function<HouseAdTexts()> texts;  // asked each time an ad is put on the screen

  // The client's set-up: remembers the application and installs the shared rewarded video.
  // Without a network it does nothing.
  static void Initialize(const std::string& appId);
  // Screen pixels per density-independent point.
  static float Density();

  ~HouseAdNetwork() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- for the client objects ----
  std::shared_ptr<HouseAdSlot> CreateSlot(HouseAdSlot::Kind kind, std::string adUnitId);
  void Load(const std::shared_ptr<HouseAdSlot>& slot, const AdRequest& request);
  void Show(const std::shared_ptr<HouseAdSlot>& slot);
  // The client let go of it: off the screen, no more events.
  void Release(const std::shared_ptr<HouseAdSlot>& slot);

  // ---- what the network has done, for automation and tests ----
  bool isInitialized() const { return !appId_.empty(); }
  const std::string& appId() const { return appId_; }
  // Loads asked for, by kind (the network's own next video after a show not counted).
  int LoadRequests(HouseAdSlot::Kind kind) const;
  // The test devices named by the last request of any load.
  const std::vector<std::string>& lastTestDevices() const { return lastTestDevices_; }
  // The interstitial or video on the screen, if any.
  std::shared_ptr<HouseAdSlot> FullScreenAd() const;
  // The player's close button of a full-screen ad: it leaves the screen at once; an
  // interstitial tells its receiver a frame later; a video closed early pays nothing.
  void Close(const std::shared_ptr<HouseAdSlot>& slot);

 private:
  struct PendingEvent {
    std::int64_t frame;  // the frame it happened in
    std::weak_ptr<HouseAdSlot> slot;
    bool rewarded;  // else closed
  };

  void DeliverDueEvents();
  void Advance(HouseAdSlot& slot, float deltaTime);
  void FinishLoad(HouseAdSlot& slot);
  void FinishVideo(const std::shared_ptr<HouseAdSlot>& slot);
  void StartLoading(HouseAdSlot& slot);
  void Post(const std::shared_ptr<HouseAdSlot>& slot, bool rewarded);
  void RemoveView(HouseAdSlot& slot);
  HouseAdTexts Texts() const;
  const HouseAdTexts::Creative& NextCreative(const HouseAdTexts& texts);

  std::string appId_;
  std::vector<std::shared_ptr<HouseAdSlot>> slots_;
  std::vector<PendingEvent> pending_;
  std::shared_ptr<HouseRewardedVideo> video_;
  std::vector<std::string> lastTestDevices_;
  int loadRequests_[3] = {0, 0, 0};
  std::size_t nextCreative_ = 0;
  HouseAdTexts::Creative blank_;
};

}  // namespace liftload
