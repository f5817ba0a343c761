#include "app/ad_script_steps.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "app/json_writer.h"
#include "app/script_runner.h"
#include "app/state_dump.h"
#include "platform/banner_view.h"
#include "platform/game_object.h"
#include "platform/house_ad_network.h"
#include "platform/house_rewarded_video.h"
#include "platform/rewarded_video_client.h"
#include "platform/ui/rect_transform.h"
#include "services/ad_controller.h"

namespace liftload {

namespace {

std::string NetworkName() {
  const HouseAdNetwork* network = HouseAdNetwork::instance;
  if (network == nullptr) {
    return "off";
  }
  return network->failLoads ? "fail" : "ok";
}

std::string InterstitialState() {
  return AdController::instance != nullptr ? AdController::instance->InterstitialState() : "none";
}

const HouseRewardedVideo* Video() {
  return dynamic_cast<const HouseRewardedVideo*>(&RewardedVideoClient::Instance());
}

std::string VideoState() {
  const HouseRewardedVideo* video = Video();
  return video != nullptr ? AdStateName(video->state()) : "none";
}

const BannerView* Banner() {
  return AdController::instance != nullptr ? AdController::instance->banner() : nullptr;
}

std::string BannerState() {
  const BannerView* banner = Banner();
  if (banner == nullptr) {
    return "none";
  }
  return banner->IsShown() ? "shown" : "empty";
}

StepResult CloseFullScreen(ScriptRunner& runner, const ScriptStep& step, HouseAdSlot::Kind kind,
                           const char* what) {
  if (!step.args.empty()) {
    return StepResult::Fail(fmt::format("usage: {}", step.name));
  }
  const HouseAdNetwork* network = HouseAdNetwork::instance;
  std::shared_ptr<HouseAdSlot> shown = network != nullptr ? network->FullScreenAd() : nullptr;
  if (!shown || shown->kind != kind || !shown->view) {
    return StepResult::Fail(fmt::format("no {} is on the screen (interstitial {}, video {})", what,
                                        InterstitialState(), VideoState()));
  }
  GameObject* close = shown->view->Find("Safe/ButtonClose");
  if (close == nullptr) {
    return StepResult::Fail(fmt::format("the {} has no close button", what));
  }
  return runner.TapAt(close->GetComponent<RectTransform>()->ScreenRect().center());
}

StepResult ExpectState(const ScriptStep& step, const char* what, const std::string& actual) {
  if (step.args.size() != 1) {
    return StepResult::Fail(fmt::format("usage: {} STATE", step.name));
  }
  if (step.args[0] != actual) {
    return StepResult::Fail(
        fmt::format("expected the {} {}, found {}", what, step.args[0], actual));
  }
  return StepResult::Continue();
}

void WriteBanner(JsonWriter& json) {
  const BannerView* banner = Banner();
  if (banner == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("state");
  json.String(AdStateName(banner->state()));
  json.Key("shown");
  json.Bool(banner->IsShown());
  json.Key("height");
  json.Number(banner->GetHeightInPixels());
  json.Key("rect");
  const HouseAdNetwork* network = HouseAdNetwork::instance;
  const GameObject* view = network != nullptr ? network->gameObject().Find("Banner") : nullptr;
  if (view != nullptr && banner->IsShown()) {
    StateDump::WriteRect(json, view->GetComponent<RectTransform>()->ScreenRect());
  } else {
    json.Null();
  }
  json.EndObject();
}

void WriteVideo(JsonWriter& json) {
  const HouseRewardedVideo* video = Video();
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("state");
  json.String(VideoState());
  json.Key("loaded");
  json.Bool(RewardedVideoClient::Instance().IsLoaded());
  json.Key("secondsLeft");
  json.Number(video != nullptr && video->state() == AdState::Showing ? video->secondsLeft() : 0.0f);
  json.EndObject();
}

void WriteAds(JsonWriter& json) {
  const HouseAdNetwork* network = HouseAdNetwork::instance;
  json.BeginObject();
  json.Key("network");
  json.String(NetworkName());
  json.Key("banner");
  WriteBanner(json);
  json.Key("interstitial");
  json.String(InterstitialState());
  json.Key("video");
  WriteVideo(json);
  json.Key("loads");
  json.BeginObject(JsonWriter::Layout::OneLine);
  for (auto [name, kind] : {std::pair{"banner", HouseAdSlot::Kind::Banner},
                            std::pair{"interstitial", HouseAdSlot::Kind::Interstitial},
                            std::pair{"video", HouseAdSlot::Kind::Video}}) {
    json.Key(name);
    json.Int(network != nullptr ? network->LoadRequests(kind) : 0);
  }
  json.EndObject();
  json.EndObject();
}

}  // namespace

void AdScriptSteps::Register(ScriptRunner& runner) {
  runner.RegisterStep("close-interstitial", [](ScriptRunner& r, const ScriptStep& step) {
    return CloseFullScreen(r, step, HouseAdSlot::Kind::Interstitial, "interstitial");
  });
  runner.RegisterStep("close-video", [](ScriptRunner& r, const ScriptStep& step) {
    return CloseFullScreen(r, step, HouseAdSlot::Kind::Video, "video");
  });
  runner.RegisterStep("expect-interstitial", [](ScriptRunner&, const ScriptStep& step) {
    return ExpectState(step, "interstitial", InterstitialState());
  });
  runner.RegisterStep("expect-video", [](ScriptRunner&, const ScriptStep& step) {
    return ExpectState(step, "video", VideoState());
  });
  runner.RegisterStep("expect-banner", [](ScriptRunner&, const ScriptStep& step) {
    return ExpectState(step, "banner", BannerState());
  });
  runner.stateDump().AddSection("ads", [](JsonWriter& json) { WriteAds(json); });
}

}  // namespace liftload
