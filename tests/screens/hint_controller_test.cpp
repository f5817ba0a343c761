/*
 * Checks the hint screen: which buttons it offers, what a hint changes on the stage, and when a
 * watched video pays coins. Most tests put a fake video client and a recording system service in
 * the process-wide slots, start a small puzzle, set coins and the last video time in the user
 * record, and then open the screen, which chooses its buttons from that state. A second fixture
 * runs the scene's own house ad network, where the reward arrives through real frames. Both
 * fixtures clear the global slots afterwards, because the last test needs them empty.
 */
#include "screens/hint_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "backends/headless/recording_system_services.h"
#include "data/user_data.h"
#include "platform/clock.h"
#include "platform/house_ad_network.h"
#include "platform/rewarded_video_client.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "stage/character.h"
#include "stage/stage_controller.h"
#include "support/fake_video.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::FakeVideo;
using testing::GameTestScene;

class HintControllerTest : public ::testing::Test {
 protected:
  // The test's video stands in for an ad network's: the scene runs without one.
  void SetUp() override {
    // The fakes go in before the scene is built, so whatever the scene looks up while building
    // already finds them.
    RewardedVideoClient::SetInstance(video_);
    SystemServices::Set(system_);
    GameSceneOptions options;
    options.ads = AdsMode::Off;
    game_.Build(options);
    hintUI_ = &game_.Panel("HintUI");
    stageButtons_ = &game_.Panel("StageUI/Buttons");
    hint_ = game_.gameController().GetComponent<HintController>();
    // The hint test depends on the first pair: it expects person 0 to be placed in elevator 1.
    game_.StartPuzzle(5, 2, {{60, 1}, {40, 0}, {30, 1}, {70, 0}});
  }

  // Both slots are static and outlive the fixture. Left filled, they would hand this test's fakes
  // to the next one.
  void TearDown() override {
    RewardedVideoClient::SetInstance(nullptr);
    SystemServices::Set(nullptr);
  }

  void SetCoins(int coins) { UserData::GetInstance().coins = coins; }
  // Without a value the record gets the minimum date, which stands for never having watched. With
  // 3.0 the time lies exactly three hours back, which holds until the check because the scene's
  // clock does not move.
  void SetLastVideo(std::optional<double> hoursAgo) {
    UserData::GetInstance().timeLastWatchMovie =
        hoursAgo ? Clock::Now().AddHours(-*hoursAgo) : DateTime::MinValue();
  }

  // Dereferences the result without a check, so the path must exist under the hint panel.
  GameObject& Child(const char* path) const { return *hintUI_->Find(path); }
  std::string TextOf(const char* path) const { return Child(path).GetComponent<Text>()->text; }
  bool Shown(const char* path) const { return Child(path).activeSelf(); }
  bool Pressable(const char* path) const {
    return Child(path).GetComponent<Button>()->interactable;
  }

  // Members are destroyed in reverse order, so the scene goes first, while the fakes declared
  // above it still exist.
  std::shared_ptr<FakeVideo> video_ = std::make_shared<FakeVideo>();
  std::shared_ptr<RecordingSystemServices> system_ = std::make_shared<RecordingSystemServices>();
  GameTestScene game_;
  // Borrowed from the scene, which owns the objects; they are valid only after SetUp, and hint_
  // only until a test destroys it.
  GameObject* hintUI_ = nullptr;
  GameObject* stageButtons_ = nullptr;
  HintController* hint_ = nullptr;
};

struct ButtonCase {
  const char* name;
  int coins;
  int hintUsed;
  std::optional<double> hoursSinceVideo;  // none: never watched
  bool videoLoaded;
  // The coins left after the hints already used on this stage, with a thousands separator: 3 coins
  // and 2 hints give "1".
  const char* coinsText;
  bool hintShown;
  // Compared only when the hint button is shown, so its value has no effect in the rows that offer
  // the video.
  bool hintPressable;
  bool movieShown;
  bool reasonShown;  // "Not enough coins."
};

class HintButtonChoice : public HintControllerTest,
                         public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(HintButtonChoice, OffersWhatThePlayerCanUse) {
  const ButtonCase& c = GetParam();
  SetCoins(c.coins);
  game_.stage().hintUsed = c.hintUsed;
  SetLastVideo(c.hoursSinceVideo);
  video_->loaded = c.videoLoaded;

  // Opening the screen picks the buttons, so the whole state has to be in place before this call.
  hint_->OnClickHint();

  EXPECT_EQ(TextOf("Coin/Text"), c.coinsText);
  EXPECT_EQ(Shown("ButtonHint"), c.hintShown);
  if (c.hintShown) {
    EXPECT_EQ(Pressable("ButtonHint"), c.hintPressable);
  }
  EXPECT_EQ(Shown("ButtonMovie"), c.movieShown);
  EXPECT_EQ(Shown("TextNoCoins"), c.reasonShown);
  EXPECT_EQ(TextOf("ButtonHint/Text"), "Use a Hint (1 coin)");
  if (c.movieShown) {
    EXPECT_EQ(TextOf("ButtonMovie/Text"), "Watch a Video: Get 10 coins");
  }
}

// 179 minutes, one short of the limit.
constexpr double JUST_UNDER_THREE_HOURS = 2.0 + 59.0 / 60.0;

// The video button replaces the hint button only when no coins are left, a video is loaded, and
// the last one is at least three hours old or was never watched. Exactly 3.0 hours is offered, so
// the limit is inclusive. ThousandsOfCoins meets the video conditions but still has coins, so it
// gets the hint. The name function supplies the test suffix, which must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintButtonChoice,
    ::testing::Values(
        ButtonCase{"ThousandsOfCoins", 1234, 0, std::nullopt, true, "1,234", true, true, false,
                   false},
        ButtonCase{"OneCoinLeft", 3, 2, 1.0, false, "1", true, true, false, false},
        ButtonCase{"EveryCoinTakenByHints", 3, 3, 5.0, true, "0", false, false, true, false},
        ButtonCase{"VideoTooRecent", 0, 0, JUST_UNDER_THREE_HOURS, true, "0", true, false, false,
                   true},
        ButtonCase{"VideoExactlyThreeHoursAgo", 0, 0, 3.0, true, "0", false, false, true, false},
        ButtonCase{"NeverWatched", 0, 0, std::nullopt, true, "0", false, false, true, false},
        ButtonCase{"NoVideoLoaded", 0, 0, std::nullopt, false, "0", true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HintControllerTest, OpeningCoversTheStage) {
  hint_->OnClickHint();

  EXPECT_TRUE(hintUI_->activeSelf());
  EXPECT_FALSE(stageButtons_->activeSelf());
  EXPECT_FALSE(game_.PickingEnabled());
  EXPECT_EQ(game_.ClipsPlayed(), std::vector<std::string>{"buttonSE"});
}

TEST_F(HintControllerTest, GetHintPlacesOneCharacterAndReturnsToTheStage) {
  SetCoins(3);
  hint_->OnClickHint();

  hint_->OnClickGetHint();

  EXPECT_FALSE(hintUI_->activeSelf());
  EXPECT_TRUE(stageButtons_->activeSelf());
  EXPECT_TRUE(game_.PickingEnabled());
  EXPECT_EQ(game_.RidesIn(0), 1);
  EXPECT_TRUE(game_.CharacterAt(0).isLocked);
  // A hint is only counted here and the coin total stays at 3. Reopening the screen subtracts the
  // count and shows 3 - 1 = 2.
  EXPECT_EQ(game_.stage().hintUsed, 1);
  EXPECT_EQ(UserData::GetInstance().coins, 3);  // charged at the clear
  EXPECT_NE(game_.AnalyticsText().find("\"name\":\"UseHint\",\"params\":{\"stage\":\"stage5\"}"),
            std::string::npos);

  hint_->OnClickHint();
  EXPECT_EQ(TextOf("Coin/Text"), "2");
}

// Two button sounds are expected, one for opening and one for resuming, and -1 is the answer for a
// person who rides in no elevator.
TEST_F(HintControllerTest, ResumeClosesWithoutAHint) {
  SetCoins(3);
  hint_->OnClickHint();

  hint_->OnClickResume();

  EXPECT_FALSE(hintUI_->activeSelf());
  EXPECT_TRUE(stageButtons_->activeSelf());
  EXPECT_TRUE(game_.PickingEnabled());
  EXPECT_EQ(game_.stage().hintUsed, 0);
  EXPECT_EQ(game_.RidesIn(0), -1);
  EXPECT_EQ(game_.ClipsPlayed(), (std::vector<std::string>{"buttonSE", "buttonSE"}));
}

TEST_F(HintControllerTest, WatchedVideoPaysOnceAndOffersTheHint) {
  SetCoins(0);
  SetLastVideo(std::nullopt);
  hint_->OnClickHint();
  ASSERT_TRUE(Shown("ButtonMovie"));

  hint_->OnClickMovie();
  EXPECT_EQ(video_->shows, 1);
  EXPECT_TRUE(hintUI_->activeSelf());  // the screen stays open while the video plays
  video_->WatchToTheEnd();
  video_->WatchToTheEnd();  // a second report of the same video pays nothing

  EXPECT_EQ(UserData::GetInstance().coins, 10);
  EXPECT_TRUE(UserData::GetInstance().timeLastWatchMovie.IsIdentical(Clock::Now()));
  EXPECT_EQ(TextOf("Coin/Text"), "10");
  EXPECT_EQ(system_->requests(),
            (std::vector<RecordingSystemServices::Request>{
                {RecordingSystemServices::Kind::NOTICE, "Reward earned: 10 coins!"}}));
  EXPECT_FALSE(Shown("ButtonMovie"));
  EXPECT_TRUE(Shown("ButtonHint"));
  EXPECT_TRUE(Pressable("ButtonHint"));
  const std::string sent = game_.AnalyticsText();
  // Equal first and last positions mean at most one event. They are also equal when there is none,
  // so the next check is needed to prove that one was sent.
  EXPECT_EQ(sent.find("\"name\":\"MovieReward\""), sent.rfind("\"name\":\"MovieReward\""));
  EXPECT_NE(sent.find("\"name\":\"MovieReward\""), std::string::npos);

  UserData::Reset();  // what a new start would read from the file
  // The in-memory record was just dropped, so 10 can only come from the file: the reward must save
  // itself without waiting for a later save.
  EXPECT_EQ(UserData::GetInstance().coins, 10);
  EXPECT_EQ(UserData::GetInstance().timeLastWatchMovie, Clock::Now());
}

// A video closed early is loaded again in the background: its button goes while there is none
// (with the reason the hint is greyed) and comes back the frame the next one is ready.
TEST_F(HintControllerTest, MovieButtonFollowsTheLoadedVideo) {
  SetCoins(0);
  hint_->OnClickHint();
  ASSERT_TRUE(Shown("ButtonMovie"));

  // Nothing is clicked from here on. The buttons must change within a single frame, so the screen
  // has to watch the loaded state while it is open.
  video_->loaded = false;
  game_.Frame();
  EXPECT_FALSE(Shown("ButtonMovie"));
  EXPECT_TRUE(Shown("ButtonHint"));
  EXPECT_FALSE(Pressable("ButtonHint"));
  EXPECT_TRUE(Shown("TextNoCoins"));
  EXPECT_EQ(TextOf("TextNoCoins"), "Not enough coins.");

  video_->loaded = true;
  game_.Frame();
  EXPECT_TRUE(Shown("ButtonMovie"));
  EXPECT_FALSE(Shown("ButtonHint"));
  EXPECT_FALSE(Shown("TextNoCoins"));
}

TEST_F(HintControllerTest, VideoStartedFromAnotherScreenPaysNothingHere) {
  SetCoins(0);
  hint_->OnClickHint();
  hint_->OnClickMovie();
  int paidElsewhere = 0;
  // Replaces the handler set by the hint screen after its video started. The reward goes to the
  // latest handler alone, so the coins here stay at 0.
  video_->SetRewardedHandler(
      [&](RewardedVideoClient&, const RewardedVideoClient::Reward&) { ++paidElsewhere; });

  video_->WatchToTheEnd();

  EXPECT_EQ(paidElsewhere, 1);
  EXPECT_EQ(UserData::GetInstance().coins, 0);
  EXPECT_EQ(TextOf("Coin/Text"), "0");
}

TEST_F(HintControllerTest, RewardAfterTheScreenIsGonePaysNobody) {
  SetCoins(0);
  hint_->OnClickHint();
  hint_->OnClickMovie();
  // The pointer must not be used after this. The video still finishes, and its report must neither
  // reach the removed component nor pay.
  game_.scene().Destroy(hint_);

  video_->WatchToTheEnd();

  EXPECT_EQ(UserData::GetInstance().coins, 0);
}

// The process's time zone for one test, by the C library's own rules (TZ and tzset).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // Copied because setenv may invalidate the pointer that getenv returned. The separate flag
    // tells an unset variable from an empty one, so the destructor can restore either. TZ belongs
    // to the whole process, and tzset makes the C library read it again.
    old_ = had_ ? old : "";
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (had_) {
      ::setenv("TZ", old_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

struct ZoneCase {
  const char* name;
  const char* zone;
  int expectedOffsetMinutes;
  int minutesSinceVideo;  // of the local wall clock
  bool offered;
};

class VideoSpacingInTimeZones : public HintControllerTest,
                                public ::testing::WithParamInterface<ZoneCase> {};

// A record written without a zone holds the local wall-clock time of the last video; the 3-hour
// rule counts on that clock, whatever the zone's offset from UTC.
TEST_P(VideoSpacingInTimeZones, StoredTimeWithoutAZoneIsLocalWallClockTime) {
  const ZoneCase& c = GetParam();
  ScopedTimeZone zone(c.zone);
  // 2026-12-23 01:00 UTC, read through the zone as the device's clock reads it.
  const int64_t utc = DateTime::FromParts(2026, 12, 23, 1, 0, 0, 0, DateTimeKind::UTC)->Ticks();
  Clock::SetSource([utc] { return Clock::LocalAt(utc); });
  const DateTime now = Clock::Now();
  // Stops early if the zone did not take effect, since the results below would then say nothing
  // about it.
  ASSERT_EQ(now.OffsetMinutes(), c.expectedOffsetMinutes);
  const DateTime wallClock(now.Ticks());  // the same reading, without its zone
  // In Tokyo, 181 minutes back is 06:59. Read as UTC that would lie in the future and the video
  // would be refused. In New York, 179 minutes back is 17:01; read as UTC it would be almost eight
  // hours old and wrongly offered. The two zones therefore catch the mistake in opposite
  // directions.
  UserData::GetInstance().timeLastWatchMovie = wallClock.AddSeconds(-60.0 * c.minutesSinceVideo);
  SetCoins(0);

  hint_->OnClickHint();

  EXPECT_EQ(hint_->IsVideoAllowedByTime(), c.offered);
  EXPECT_EQ(Shown("ButtonMovie"), c.offered);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, VideoSpacingInTimeZones,
    ::testing::Values(ZoneCase{"TokyoThreeHoursOneMinuteAgo", "Asia/Tokyo", 540, 181, true},
                      ZoneCase{"TokyoTwoHoursFiftyNineAgo", "Asia/Tokyo", 540, 179, false},
                      ZoneCase{"NewYorkTwoHoursFiftyNineAgo", "America/New_York", -300, 179, false},
                      ZoneCase{"NewYorkThreeHoursOneMinuteAgo", "America/New_York", -300, 181,
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HintControllerTest, RewardSavesTheLocalTimeWithItsOffsetInTheRecordFile) {
  SetCoins(0);
  hint_->OnClickHint();
  hint_->OnClickMovie();
  video_->WatchToTheEnd();

  // Reads the file straight after the reward, so both the saving and the +09:00 offset are checked
  // on what was written.
  const std::string file = testing::ReadFile(game_.dir().File(UserData::FILE_NAME));
  EXPECT_NE(file.find("<timeLastWatchMovie>2026-12-23T10:00:00+09:00</timeLastWatchMovie>"),
            std::string::npos)
      << file;
}

// The hint screen over the house network's own video, as the game runs it.
class HintWithHouseVideoTest : public ::testing::Test {
 protected:
  // The scene's own network and ad controller, which asks for the video on its first frame;
  // the network takes a second to ready a video.
  void SetUp() override {
    game_.Build(GameSceneOptions{}, [this](GameTestScene& game) {
      network_ = game.Element("HouseAds").GetComponent<HouseAdNetwork>();
      network_->loadSeconds = 1.0f;
    });
    hintUI_ = &game_.Panel("HintUI");
    hint_ = game_.gameController().GetComponent<HintController>();
    game_.StartPuzzle(5, 2, {{60, 1}, {40, 0}, {30, 1}, {70, 0}});
    // Longer than the one-second load, so a video is ready when each test begins.
    game_.Advance(1.5f);
  }
  void TearDown() override {
    RewardedVideoClient::SetInstance(nullptr);
    SystemServices::Set(nullptr);
  }

  bool Shown(const char* path) const { return hintUI_->Find(path)->activeSelf(); }
  std::shared_ptr<HouseAdSlot> Playing() const { return network_->FullScreenAd(); }

  GameTestScene game_;
  HouseAdNetwork* network_ = nullptr;
  GameObject* hintUI_ = nullptr;
  HintController* hint_ = nullptr;
};

TEST_F(HintWithHouseVideoTest, VideoToItsEndPaysTenOnceAFrameAfterItEnds) {
  UserData::GetInstance().coins = 0;
  hint_->OnClickHint();
  ASSERT_TRUE(Shown("ButtonMovie"));
  hint_->OnClickMovie();
  ASSERT_NE(Playing(), nullptr);

  // Runs until the network has no full-screen ad. The coins are still 0 at that point and arrive
  // with the next frame.
  while (Playing()) {
    game_.Frame();
  }
  EXPECT_EQ(UserData::GetInstance().coins, 0);
  game_.Frame();
  EXPECT_EQ(UserData::GetInstance().coins, 10);
  EXPECT_TRUE(Shown("ButtonHint"));
  EXPECT_FALSE(Shown("ButtonMovie"));

  // The network readies another video, but the 3-hour rule keeps it from being offered.
  game_.Advance(2.0f);
  EXPECT_TRUE(RewardedVideoClient::Instance().IsLoaded());
  // 10 coins less 10 hints leaves none, and the line above shows that a video is loaded. The
  // three-hour rule is then the only thing left that can hide the button.
  game_.stage().hintUsed = 10;  // every coin taken again
  hint_->UpdateHintButton();
  EXPECT_FALSE(Shown("ButtonMovie"));
  EXPECT_EQ(UserData::GetInstance().coins, 10);
}

// Uses no fixture, so nothing is installed: the client must still exist, report no video and
// accept Show without effect.
TEST(RewardedVideoClientTest, WithoutAnAdNetworkThereIsNeverAVideo) {
  RewardedVideoClient& client = RewardedVideoClient::Instance();
  EXPECT_FALSE(client.IsLoaded());
  client.Show();  // nothing happens
  EXPECT_FALSE(client.IsLoaded());
}

}  // namespace
}  // namespace liftload
