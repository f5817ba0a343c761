#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "backends/headless/headless_device.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/house_ad_network.h"
#include "platform/rewarded_video_client.h"
#include "platform/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace liftload::testing {

// The house ad network alone on the headless device, with an input dispatcher so that its close
// buttons can be tapped. Loads take LOAD_SECONDS of game time. Further components (the game's
// ad controller) may be added with the build function before anything wakes.
class HouseAdFixture {
 public:
  static constexpr float LOAD_SECONDS = 1.0f;

  template <class Extra>
  explicit HouseAdFixture(bool failLoads, glm::ivec2 screen, Extra extra) : device_(screen) {
    engine_ = std::make_unique<Engine>(device_);
    Scene& scene = engine_->scene();
    scene.BeginBuild();
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& object = scene.CreateObject("HouseAds");
    network = &object.AddComponent<HouseAdNetwork>();
    network->failLoads = failLoads;
    network->loadSeconds = LOAD_SECONDS;
    network->texts = [] {
      HouseAdTexts texts;
      texts.creatives = {{"First", "one"}, {"Second", "two"}};
      texts.countdown = "%1 s";
      return texts;
    };
    extra(scene);
    scene.EndBuild();
  }
  explicit HouseAdFixture(bool failLoads = false,
                          glm::ivec2 screen = HeadlessDevice::kDefaultScreen)
      : HouseAdFixture(failLoads, screen, [](Scene&) {}) {}
  ~HouseAdFixture() {
    engine_.reset();
    RewardedVideoClient::SetInstance(nullptr);
  }

  Engine& engine() { return *engine_; }
  HeadlessDevice& device() { return device_; }
  void Frame() { engine_->Step(); }
  void Advance(float seconds) {
    const int frames = static_cast<int>(seconds / HeadlessDevice::kDefaultStep + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Frame();
    }
  }
  // A press and release at the centre of the element (two frames).
  void Tap(const GameObject& element) {
    const glm::vec2 centre = element.GetComponent<RectTransform>()->ScreenRect().center();
    device_.InjectPointer({PointerEvent::Type::Down, centre});
    Frame();
    device_.InjectPointer({PointerEvent::Type::Up, centre});
    Frame();
  }
  // The close button of the full-screen ad on the screen, or nullptr.
  GameObject* CloseButton() const {
    std::shared_ptr<HouseAdSlot> shown = network->FullScreenAd();
    return shown && shown->view ? shown->view->Find("Safe/ButtonClose") : nullptr;
  }

  HouseAdNetwork* network = nullptr;

 private:
  HeadlessDevice device_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace liftload::testing
