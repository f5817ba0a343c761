/*
 * Steps each ad slot through its states from Update: Load starts a timer, its end makes the ad
 * Loaded or Failed, and Close or the end of a video takes a full-screen ad down. Update first
 * delivers events queued in earlier frames and then steps the slots, so an event posted while
 * stepping waits for a later Update. slots_ shares ownership of the slots with the clients, while
 * pending_ and the close buttons hold weak references. Awake must run before Initialize, because
 * the rewarded video gets its slot through instance while it is being constructed.
 */
#include "platform/house_ad_network.h"

#include <algorithm>
#include <utility>

#include "platform/ad_request.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/house_ad_views.h"
#include "platform/house_rewarded_video.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"

namespace liftload {

namespace {

std::int64_t CurrentFrame() {
  Engine* engine = Engine::Current();
  // Without an engine events are stamped 0 and compared with 0, so they are never older than the
  // current frame and stay queued.
  return engine != nullptr ? engine->frameCount() : 0;
}

}  // namespace

void HouseAdNetwork::Initialize(const std::string& appId) {
  HouseAdNetwork* network = instance;
  if (network == nullptr) {
    return;
  }
  network->appId_ = appId;
  // A second call replaces the application id but keeps the first video, with its slot and any
  // load under way.
  if (!network->video_) {
    network->video_ = std::make_shared<HouseRewardedVideo>();
    RewardedVideoClient::SetInstance(network->video_);
  }
}

float HouseAdNetwork::Density() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->screenSize().x / DP_PER_SCREEN_WIDTH : 0.0f;
}

void HouseAdNetwork::Awake() {
  instance = this;
  gameObject().layer = Layers::UI;
  if (GetComponent<Canvas>() == nullptr) {
    gameObject().AddComponent<Canvas>();
  }
  Canvas& canvas = *GetComponent<Canvas>();
  canvas.renderMode = RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = SORTING_ORDER;
}

// A scene torn down whole frees its components without OnDestroy: the clients must not find
// the network afterwards.
HouseAdNetwork::~HouseAdNetwork() {
  if (instance == this) {
    instance = nullptr;
  }
  if (video_ && &RewardedVideoClient::Instance() == video_.get()) {
    RewardedVideoClient::SetInstance(nullptr);
  }
}

void HouseAdNetwork::OnDestroy() {
  // The client is uninstalled only while it is still this network's video; resetting video_
  // afterwards makes the destructor skip this step.
  if (video_ && &RewardedVideoClient::Instance() == video_.get()) {
    RewardedVideoClient::SetInstance(nullptr);
  }
  video_.reset();
  slots_.clear();
  pending_.clear();
  if (instance == this) {
    instance = nullptr;
  }
}

std::shared_ptr<HouseAdSlot> HouseAdNetwork::CreateSlot(HouseAdSlot::Kind kind,
                                                        std::string adUnitId) {
  auto slot = std::make_shared<HouseAdSlot>();
  slot->kind = kind;
  slot->adUnitId = std::move(adUnitId);
  slots_.push_back(slot);
  return slot;
}

void HouseAdNetwork::Load(const std::shared_ptr<HouseAdSlot>& slot, const AdRequest& request) {
  // A load under way or an ad on screen is left alone and not counted. An ad already Loaded goes
  // back to Loading and cannot be shown until the timer ends again.
  if (!slot || slot->destroyed || slot->state == AdState::Loading ||
      slot->state == AdState::Showing) {
    return;
  }
  ++loadRequests_[static_cast<int>(slot->kind)];
  lastTestDevices_ = request.testDevices();
  StartLoading(*slot);
}

void HouseAdNetwork::StartLoading(HouseAdSlot& slot) {
  slot.state = AdState::Loading;
  slot.secondsLeft = loadSeconds;
}

void HouseAdNetwork::Show(const std::shared_ptr<HouseAdSlot>& slot) {
  // One full-screen ad at a time: a second Show is refused, not queued. Banners never pass, since
  // FinishLoad puts them up itself.
  if (!slot || slot->destroyed || slot->state != AdState::Loaded ||
      slot->kind == HouseAdSlot::Kind::Banner || FullScreenAd()) {
    return;
  }
  const HouseAdTexts texts = Texts();
  // creative refers into texts or to blank_, so texts has to live until the view is built.
  const HouseAdTexts::Creative& creative = NextCreative(texts);
  // Weak, so that the close button in the slot's own view does not keep the slot alive; Close
  // ignores the null that lock() gives once the slot is gone.
  std::weak_ptr<HouseAdSlot> weak = slot;
  Ref<HouseAdNetwork> self(this);
  auto onClose = [self, weak] {
    if (self) {
      self->Close(weak.lock());
    }
  };
  if (slot->kind == HouseAdSlot::Kind::Interstitial) {
    slot->view = HouseAdViews::Interstitial(gameObject(), texts, creative, onClose);
  } else {
    slot->view = HouseAdViews::Video(gameObject(), texts, creative, onClose);
    slot->secondsLeft = VIDEO_SECONDS;
  }
  slot->state = AdState::Showing;
}

void HouseAdNetwork::Close(const std::shared_ptr<HouseAdSlot>& slot) {
  if (!slot || slot->destroyed || slot->state != AdState::Showing) {
    return;
  }
  RemoveView(*slot);
  slot->state = AdState::Closed;
  if (slot->kind == HouseAdSlot::Kind::Interstitial) {
    Post(slot, false);
  } else {
    StartLoading(*slot);  // the next video, ready for a later offer
  }
}

void HouseAdNetwork::Release(const std::shared_ptr<HouseAdSlot>& slot) {
  if (!slot) {
    return;
  }
  RemoveView(*slot);
  slot->destroyed = true;
  slot->onClosed = nullptr;
  slot->onRewarded = nullptr;
  slots_.erase(std::remove(slots_.begin(), slots_.end(), slot), slots_.end());
}

void HouseAdNetwork::Update() {
  DeliverDueEvents();
  const Engine* engine = Engine::Current();
  const float deltaTime = engine != nullptr ? engine->deltaTime() : 0.0f;
  // Copied: finishing an ad may release or add slots.
  std::vector<std::shared_ptr<HouseAdSlot>> slots = slots_;
  for (const std::shared_ptr<HouseAdSlot>& slot : slots) {
    if (slot->destroyed) {
      Release(slot);  // let go of without Destroy (its client object went)
      continue;
    }
    if (slot->state == AdState::Showing && slot->kind == HouseAdSlot::Kind::Video) {
      // A frame of 0.5 s takes a fresh video from 5.0 to 4.5. Time past zero is dropped, and the
      // reload that follows begins counting in the next Update.
      slot->secondsLeft -= deltaTime;
      if (slot->secondsLeft <= 0.0f) {
        FinishVideo(slot);
      } else if (slot->view) {
        HouseAdViews::ShowCountdown(*slot->view, Texts(), slot->secondsLeft);
      }
    } else {
      Advance(*slot, deltaTime);
    }
  }
}

void HouseAdNetwork::Advance(HouseAdSlot& slot, float deltaTime) {
  if (slot.state != AdState::Loading) {
    return;
  }
  slot.secondsLeft -= deltaTime;
  if (slot.secondsLeft <= 0.0f) {
    FinishLoad(slot);
  }
}

void HouseAdNetwork::FinishLoad(HouseAdSlot& slot) {
  slot.secondsLeft = 0.0f;
  slot.state = failLoads ? AdState::Failed : AdState::Loaded;
  // A banner appears as soon as its load ends, and loading it again keeps the view it has. At
  // density 3 a banner of 320 by 50 points is 960 by 150 pixels.
  if (slot.state == AdState::Loaded && slot.kind == HouseAdSlot::Kind::Banner && !slot.view) {
    const HouseAdTexts texts = Texts();
    const float density = Density();
    slot.view = HouseAdViews::Banner(
        gameObject(), texts, NextCreative(texts),
        {static_cast<float>(slot.widthDp) * density, static_cast<float>(slot.heightDp) * density},
        slot.atTop);
  }
}

void HouseAdNetwork::FinishVideo(const std::shared_ptr<HouseAdSlot>& slot) {
  RemoveView(*slot);
  slot->secondsLeft = 0.0f;
  slot->state = AdState::Closed;
  // The event holds the slot and the outcome, not the state, so starting the next load right away
  // does not lose the reward.
  Post(slot, true);
  StartLoading(*slot);
}

void HouseAdNetwork::Post(const std::shared_ptr<HouseAdSlot>& slot, bool rewarded) {
  pending_.push_back({CurrentFrame(), slot, rewarded});
}

void HouseAdNetwork::DeliverDueEvents() {
  const std::int64_t frame = CurrentFrame();
  std::vector<PendingEvent> due;
  // Events of this frame go to the front and stay; older ones move to due in their order, so one
  // posted in frame 10 is delivered in frame 11. They leave pending_ before any handler runs, so a
  // handler can post new events without disturbing the loop.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [frame](const PendingEvent& e) { return e.frame >= frame; });
  due.assign(split, pending_.end());
  pending_.erase(split, pending_.end());
  for (const PendingEvent& event : due) {
    std::shared_ptr<HouseAdSlot> slot = event.slot.lock();
    if (!slot || slot->destroyed) {
      continue;
    }
    // A copy: the receiver may let go of the ad, and with it of the handler.
    std::function<void()> handler = event.rewarded ? slot->onRewarded : slot->onClosed;
    if (handler) {
      handler();
    }
  }
}

void HouseAdNetwork::RemoveView(HouseAdSlot& slot) {
  if (slot.view) {
    scene().Destroy(slot.view.get());
  }
  slot.view = nullptr;
}

int HouseAdNetwork::LoadRequests(HouseAdSlot::Kind kind) const {
  return loadRequests_[static_cast<int>(kind)];
}

std::shared_ptr<HouseAdSlot> HouseAdNetwork::FullScreenAd() const {
  for (const std::shared_ptr<HouseAdSlot>& slot : slots_) {
    // Show alone sets Showing and it refuses banners, so the kind needs no check here.
    if (!slot->destroyed && slot->state == AdState::Showing) {
      return slot;
    }
  }
  return nullptr;
}

HouseAdTexts HouseAdNetwork::Texts() const {
  return texts ? texts() : HouseAdTexts{};
}

const HouseAdTexts::Creative& HouseAdNetwork::NextCreative(const HouseAdTexts& texts) {
  if (texts.creatives.empty()) {
    return blank_;
  }
  // One counter serves all kinds of ad: three creatives come as 0, 1, 2, 0. Taking the remainder
  // at each call keeps the index in range when the list changes length.
  return texts.creatives[nextCreative_++ % texts.creatives.size()];
}

}  // namespace liftload
