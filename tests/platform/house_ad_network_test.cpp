/*
 * Drives banners, interstitials and rewarded videos through the house ad network on a headless
 * device and reads back their states, the views in the scene and the callbacks. Game time moves
 * only when a test steps it, so a test asks for a load, advances past LOAD_SECONDS, shows the ad
 * and taps its close button or lets it run out. Closes and rewards are reported one frame after
 * the view has gone, which is why several tests step single frames between checks. The video tests
 * share a fixture that has already initialised the network and loaded one video; the last test
 * does without a network.
 */
#include "platform/house_ad_network.h"

#include <gtest/gtest.h>

#include "house_ad_fixture.h"
#include "platform/ad_request.h"
#include "platform/banner_view.h"
#include "platform/house_rewarded_video.h"
#include "platform/interstitial_ad.h"
#include "platform/ui/text.h"

namespace liftload {
namespace {

using testing::HouseAdFixture;

// The device id comes back in lastTestDevices, where the video tests look for it, so the two
// strings have to stay equal.
AdRequest Request() {
  return AdRequest::Builder().AddTestDevice("ABC").Build();
}

struct BannerCase {
  const char* name;
  glm::ivec2 screen;
  // A smaller window scales these down: the top inset of 80 on a height of 1920 becomes 40 on a
  // height of 960.
  glm::vec4 insets;  // left, top, right, bottom of a 1080 x 1920 screen
  float height;      // pixels
  Rect rect;         // on the screen, origin top-left
};

class BannerPlacement : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerPlacement, StandardSizeCentredAtTheTopOfTheSafeArea) {
  const BannerCase& c = GetParam();
  HouseAdFixture ads(false, c.screen);
  ads.device().SimulateInsets(c.insets);
  BannerView banner("unit", AdSize::Banner(), AdPosition::Top);
  // Asked before any load, so a layout can leave room for the banner while it is still on its way.
  EXPECT_FLOAT_EQ(banner.GetHeightInPixels(), c.height);  // its place is kept from the start
  banner.LoadAd(Request());
  ads.Advance(HouseAdFixture::LOAD_SECONDS * 0.5f);
  EXPECT_EQ(banner.state(), AdState::Loading);
  EXPECT_FALSE(banner.IsShown());

  // Half a load time has passed already, so this ends at one and a half, well past the delay.
  ads.Advance(HouseAdFixture::LOAD_SECONDS);

  // An assertion rather than an expectation, because the lookup below dereferences the Banner
  // object, which need not exist if nothing is shown.
  ASSERT_TRUE(banner.IsShown());
  const Rect rect =
      ads.network->gameObject().Find("Banner")->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(rect.x, c.rect.x, 0.01f);
  EXPECT_NEAR(rect.y, c.rect.y, 0.01f);
  EXPECT_NEAR(rect.width, c.rect.width, 0.01f);
  EXPECT_NEAR(rect.height, c.rect.height, 0.01f);
}

// The banner is centred across the width: 960 of 1080 pixels leaves 60 on either side, and the
// half-size window halves that to 480 with 30. The case names become part of the test names, so
// they keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Screens, BannerPlacement,
    ::testing::Values(
        BannerCase{"PhoneWholeScreenSafe", {1080, 1920}, {0, 0, 0, 0}, 150, {60, 0, 960, 150}},
        BannerCase{"PhoneWithNotch", {1080, 1920}, {0, 80, 0, 60}, 150, {60, 80, 960, 150}},
        BannerCase{"HalfSizeWindow", {540, 960}, {0, 80, 0, 60}, 75, {30, 40, 480, 75}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HouseAdNetworkTest, FailingLoadsFailAfterTheDelayAndShowNothing) {
  HouseAdFixture ads(true);
  BannerView banner("unit", AdSize::Banner(), AdPosition::Top);
  InterstitialAd interstitial("unit");
  banner.LoadAd(Request());
  interstitial.LoadAd(Request());
  ads.Advance(HouseAdFixture::LOAD_SECONDS + 0.1f);

  EXPECT_EQ(banner.state(), AdState::Failed);
  EXPECT_FALSE(banner.IsShown());
  EXPECT_EQ(interstitial.state(), AdState::Failed);
  // Showing an ad that failed to load has to be harmless and must leave the full-screen slot
  // empty.
  interstitial.Show();
  EXPECT_EQ(ads.network->FullScreenAd(), nullptr);
  // Ten load times more, so that a retry would have had time to raise the request count.
  ads.Advance(10.0f);
  EXPECT_EQ(ads.network->LoadRequests(HouseAdSlot::Kind::Interstitial), 1);  // nothing retried
}

TEST(HouseAdNetworkTest, ClosedInterstitialTellsItsReceiverInTheNextFrame) {
  HouseAdFixture ads;
  InterstitialAd interstitial("unit");
  int closes = 0;
  interstitial.SetOnAdClosed([&](InterstitialAd& sender, const AdEventArgs&) {
    EXPECT_EQ(&sender, &interstitial);
    ++closes;
  });
  interstitial.LoadAd(Request());
  ads.Advance(HouseAdFixture::LOAD_SECONDS + 0.1f);
  ASSERT_TRUE(interstitial.IsLoaded());
  interstitial.Show();
  EXPECT_EQ(interstitial.state(), AdState::Showing);
  EXPECT_FALSE(interstitial.IsLoaded());
  // The headline is that of the first creative in the fixture's texts.
  EXPECT_EQ(
      ads.network->gameObject().Find("Interstitial/Safe/Card/Headline")->GetComponent<Text>()->text,
      "First");

  ads.Tap(*ads.CloseButton());  // the release, and with it the close, is the second frame
  // The view is gone in the frame of the release while the callback is still owed; the next frame
  // delivers it.
  EXPECT_EQ(ads.network->gameObject().Find("Interstitial"), nullptr);
  EXPECT_EQ(closes, 0);
  ads.Frame();
  EXPECT_EQ(closes, 1);
  // A further second would show up a close that is reported again.
  ads.Advance(1.0f);
  EXPECT_EQ(closes, 1);
}

TEST(HouseAdNetworkTest, ReceiverMayDestroyTheInterstitialItIsToldAbout) {
  HouseAdFixture ads;
  auto interstitial = std::make_unique<InterstitialAd>("unit");
  // The callback frees its own sender, so whatever delivers the event must not touch the
  // interstitial once the callback has returned.
  interstitial->SetOnAdClosed([&](InterstitialAd&, const AdEventArgs&) {
    interstitial->Destroy();
    interstitial.reset();
  });
  interstitial->LoadAd(Request());
  ads.Advance(HouseAdFixture::LOAD_SECONDS + 0.1f);
  interstitial->Show();
  ads.Tap(*ads.CloseButton());
  ads.Frame();
  EXPECT_EQ(interstitial, nullptr);
}

TEST(HouseAdNetworkTest, InterstitialLetGoOfWithoutDestroyLeavesTheScreen) {
  HouseAdFixture ads;
  auto interstitial = std::make_unique<InterstitialAd>("unit");
  interstitial->LoadAd(Request());
  ads.Advance(HouseAdFixture::LOAD_SECONDS + 0.1f);
  interstitial->Show();
  // Destroy is not called here: the destructor alone has to take the ad off the screen by the next
  // frame.
  interstitial.reset();
  ads.Frame();
  EXPECT_EQ(ads.network->gameObject().Find("Interstitial"), nullptr);
  EXPECT_EQ(ads.network->FullScreenAd(), nullptr);
}

class HouseVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Initialize comes before Instance because it installs the network's client; a pointer taken
    // earlier would not be to that one. ads_ is a member, so the network already exists at this
    // point.
    HouseAdNetwork::Initialize("app");
    video_ = &RewardedVideoClient::Instance();
    video_->SetRewardedHandler(
        [this](RewardedVideoClient&, const RewardedVideoClient::Reward&) { ++rewards_; });
    video_->LoadAd(Request(), "video-unit");
    ads_.Advance(HouseAdFixture::LOAD_SECONDS + 0.1f);
  }

  HouseAdFixture ads_;
  RewardedVideoClient* video_ = nullptr;
  int rewards_ = 0;
};

TEST_F(HouseVideoTest, InitialiseInstallsTheVideoOfTheNetwork) {
  EXPECT_TRUE(ads_.network->isInitialized());
  EXPECT_EQ(ads_.network->appId(), "app");
  ASSERT_NE(dynamic_cast<HouseRewardedVideo*>(video_), nullptr);
  EXPECT_TRUE(video_->IsLoaded());
  EXPECT_EQ(ads_.network->lastTestDevices(), std::vector<std::string>{"ABC"});
}

TEST_F(HouseVideoTest, WatchedToTheEndPaysOnceInTheFrameAfterTheEnd) {
  video_->Show();
  EXPECT_FALSE(video_->IsLoaded());
  ads_.Advance(1.0f);
  EXPECT_EQ(
      ads_.network->gameObject().Find("RewardedVideo/Safe/Countdown")->GetComponent<Text>()->text,
      "4 s");
  // Stops 0.05 s short of the end, about three frames, where the ad must still be up and unpaid.
  ads_.Advance(HouseAdNetwork::VIDEO_SECONDS - 1.0f - 0.05f);
  EXPECT_EQ(rewards_, 0);
  ASSERT_NE(ads_.network->FullScreenAd(), nullptr);

  // Steps to the exact frame in which the ad disappears, so that the reward can be pinned to the
  // frame after it.
  while (ads_.network->FullScreenAd()) {
    ads_.Frame();
  }
  EXPECT_EQ(rewards_, 0);  // the countdown ended this frame
  ads_.Frame();
  EXPECT_EQ(rewards_, 1);
  ads_.Advance(HouseAdNetwork::VIDEO_SECONDS * 2);
  EXPECT_EQ(rewards_, 1);
}

TEST_F(HouseVideoTest, ClosedEarlyPaysNothing) {
  video_->Show();
  ads_.Advance(HouseAdNetwork::VIDEO_SECONDS - 1.0f);
  ads_.Tap(*ads_.CloseButton());
  // Runs well past the moment the countdown would have ended, in case closing had left it running.
  ads_.Advance(HouseAdNetwork::VIDEO_SECONDS * 2);
  EXPECT_EQ(rewards_, 0);
  EXPECT_EQ(ads_.network->FullScreenAd(), nullptr);
}

TEST_F(HouseVideoTest, NextVideoIsReadiedAfterAShowWithoutARequest) {
  video_->Show();
  ads_.Advance(HouseAdNetwork::VIDEO_SECONDS + 0.1f);
  // The next load has started but needs LOAD_SECONDS, and at most about 0.1 s of it has passed.
  EXPECT_FALSE(video_->IsLoaded());
  ads_.Advance(HouseAdFixture::LOAD_SECONDS + 0.1f);
  EXPECT_TRUE(video_->IsLoaded());
  // The one request counted is that of SetUp; the reload the network starts by itself does not add
  // to it.
  EXPECT_EQ(ads_.network->LoadRequests(HouseAdSlot::Kind::Video), 1);
}

TEST(HouseAdNetworkTest, WithoutANetworkNothingEverLoads) {
  HeadlessDevice device;
  Engine engine(device);
  HouseAdNetwork::Initialize("app");
  BannerView banner("unit", AdSize::Banner(), AdPosition::Top);
  InterstitialAd interstitial("unit");
  banner.LoadAd(Request());
  interstitial.LoadAd(Request());
  // At sixty frames a second this is five seconds, five times the load time of the other tests.
  for (int i = 0; i < 300; ++i) {
    engine.Step();
  }
  EXPECT_FALSE(banner.IsShown());
  EXPECT_FALSE(interstitial.IsLoaded());
  EXPECT_FALSE(RewardedVideoClient::Instance().IsLoaded());
}

}  // namespace
}  // namespace liftload
