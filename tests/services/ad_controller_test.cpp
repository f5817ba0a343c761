/*
 * Runs the ad controller against the house ad network in a small scene and follows the banner, the
 * rewarded video and the interstitial from request to display. The first frame sets up the network
 * and requests the video and the banner; interstitials are requested and shown only by explicit
 * calls. Simulated time decides when a load ends, so tests step frames or call LoadFully between
 * calls and then compare InterstitialState and the request counts. A second fixture repeats this
 * with loads that fail.
 */
#include "services/ad_controller.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/house_ad_fixture.h"
#include "platform/house_rewarded_video.h"

namespace liftload {
namespace {

using testing::HouseAdFixture;

// The controller over the house network, as the scene sets them up.
class AdControllerTest : public ::testing::Test {
 protected:
  // The callback adds the controller while the scene is being set up and no frame has run yet,
  // which lets a test look at the state before the first frame.
  explicit AdControllerTest(bool failLoads = false)
      : ads_(failLoads, HeadlessDevice::kDefaultScreen, [this](Scene& scene) {
          controller_ = &scene.CreateObject("AdController").AddComponent<AdController>();
        }) {}

  int InterstitialRequests() const {
    return ads_.network->LoadRequests(HouseAdSlot::Kind::Interstitial);
  }
  // The extra tenth of a second puts the time safely past the end of the load, whether it succeeds
  // or fails.
  void LoadFully() { ads_.Advance(HouseAdFixture::LOAD_SECONDS + 0.1f); }

  AdController* controller_ = nullptr;  // before the fixture, which fills it in
  HouseAdFixture ads_;
};

TEST_F(AdControllerTest, RequestsNameTheTwoTestDevicesInOrder) {
  const AdRequest request = AdController::GetAdRequest();
  EXPECT_EQ(request.testDevices(),
            (std::vector<std::string>{AdController::TEST_DEVICE_ID, "SIMULATOR"}));
  const std::string id = AdController::TEST_DEVICE_ID;
  EXPECT_EQ(id.size(), 32u);
  for (char c : id) {
    // The cast is needed because isdigit is undefined for negative char values. Lower-case letters
    // fail the check on purpose: only 0-9 and A-F pass.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << id;
  }
}

TEST_F(AdControllerTest, FirstFrameSetsUpTheNetworkTheVideoAndTheBanner) {
  EXPECT_EQ(AdController::instance, controller_);
  EXPECT_FLOAT_EQ(controller_->GetBannerViewHeight(), 0.0f);  // before the first frame
  EXPECT_FALSE(ads_.network->isInitialized());

  ads_.Frame();

  EXPECT_EQ(ads_.network->appId(), AdController::APP_ID);
  EXPECT_EQ(ads_.network->LoadRequests(HouseAdSlot::Kind::Video), 1);
  EXPECT_EQ(ads_.network->LoadRequests(HouseAdSlot::Kind::Banner), 1);
  EXPECT_EQ(ads_.network->lastTestDevices(), AdController::GetAdRequest().testDevices());
  EXPECT_FLOAT_EQ(controller_->GetBannerViewHeight(), 150.0f);  // 50 points at 1080 / 360
  LoadFully();
  EXPECT_TRUE(controller_->banner()->IsShown());
  EXPECT_TRUE(RewardedVideoClient::Instance().IsLoaded());
  // A further minute gives any repeated request time to show up in the counts.
  ads_.Advance(60.0f);
  EXPECT_EQ(ads_.network->LoadRequests(HouseAdSlot::Kind::Video), 1);  // once per run
  EXPECT_EQ(ads_.network->LoadRequests(HouseAdSlot::Kind::Banner), 1);
}

// The three calls meet the ad just requested, a frame into its load and fully loaded; in each
// state the existing ad is kept and no second request goes out.
TEST_F(AdControllerTest, SeveralStageStartsMakeOneInterstitial) {
  ads_.Frame();
  controller_->LoadInterstitial();
  ads_.Frame();
  controller_->LoadInterstitial();
  LoadFully();
  controller_->LoadInterstitial();
  EXPECT_EQ(InterstitialRequests(), 1);
  EXPECT_EQ(controller_->InterstitialState(), "loaded");
}

TEST_F(AdControllerTest, ShowBeforeTheLoadShowsNothingAndALaterShowDoes) {
  ads_.Frame();
  controller_->LoadInterstitial();
  controller_->ShowInterstitial();
  EXPECT_EQ(controller_->InterstitialState(), "loading");
  LoadFully();
  EXPECT_EQ(controller_->InterstitialState(), "loaded");  // no show of its own once loaded
  controller_->ShowInterstitial();
  EXPECT_EQ(controller_->InterstitialState(), "shown");
  controller_->ShowInterstitial();  // on the screen already: nothing more
  EXPECT_EQ(controller_->InterstitialState(), "shown");
}

// An interstitial serves once, going through loaded, shown, closed and none. Only from none does
// LoadInterstitial send request number 2.
TEST_F(AdControllerTest, AfterTheCloseTheNextStageStartRequestsANewOne) {
  ads_.Frame();
  controller_->LoadInterstitial();
  LoadFully();
  controller_->ShowInterstitial();
  controller_->LoadInterstitial();  // a stage start under the shown ad keeps it
  EXPECT_EQ(InterstitialRequests(), 1);

  ads_.Tap(*ads_.CloseButton());
  EXPECT_EQ(controller_->InterstitialState(), "closed");  // the game hears of it a frame later
  ads_.Frame();
  EXPECT_EQ(controller_->InterstitialState(), "none");

  controller_->LoadInterstitial();
  EXPECT_EQ(InterstitialRequests(), 2);
  EXPECT_EQ(controller_->InterstitialState(), "loading");
}

TEST_F(AdControllerTest, DestroyedControllerTakesItsAdsAlong) {
  ads_.Frame();
  controller_->LoadInterstitial();
  // The ad has to be loaded, or ShowInterstitial would put nothing on the screen and the check for
  // a missing full-screen ad would prove nothing.
  LoadFully();
  controller_->ShowInterstitial();
  ads_.engine().scene().Destroy(controller_);
  // The checks follow one frame after Destroy, and controller_ must not be used from here on.
  ads_.Frame();
  EXPECT_EQ(AdController::instance, nullptr);
  EXPECT_EQ(ads_.network->FullScreenAd(), nullptr);
  EXPECT_EQ(ads_.network->gameObject().Find("Banner"), nullptr);
}

class FailingAdsTest : public AdControllerTest {
 protected:
  FailingAdsTest() : AdControllerTest(true) {}
};

// A failed load is final for the interstitial: it does not return to none, so three more rounds of
// show and load leave the count at 1.
TEST_F(FailingAdsTest, AFailedInterstitialIsNeverReplacedNorShown) {
  ads_.Frame();
  controller_->LoadInterstitial();
  LoadFully();
  EXPECT_EQ(controller_->InterstitialState(), "failed");
  for (int stage = 0; stage < 3; ++stage) {
    controller_->ShowInterstitial();
    controller_->LoadInterstitial();
    // Each round lets more than one call's worth of time pass, so a delayed retry would be counted
    // too.
    ads_.Advance(3.0f);
  }
  EXPECT_EQ(InterstitialRequests(), 1);
  EXPECT_EQ(ads_.network->FullScreenAd(), nullptr);
  EXPECT_FALSE(controller_->banner()->IsShown());
  EXPECT_FLOAT_EQ(controller_->GetBannerViewHeight(), 150.0f);  // the banner exists, empty
  EXPECT_FALSE(RewardedVideoClient::Instance().IsLoaded());
}

}  // namespace
}  // namespace liftload
