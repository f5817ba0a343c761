/*
 * Plays stages to their clear and checks what follows: the coins, the saved record, the panels,
 * the input locks and the analytics. A clear runs in timed steps: solving locks input at once, the
 * result panel opens after about one second, and a milestone stage waits one second more before
 * moving on. Tests therefore start a stage, adjust the hints if needed, solve it and then advance
 * the clock past the step they look at. UserData is a shared singleton, so a test that needs an
 * earlier clear or a coin balance writes it there first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "data/user_data.h"
#include "platform/analytics_client.h"
#include "platform/game_object.h"
#include "platform/physics_raycaster.h"
#include "platform/storage.h"
#include "platform/temp_dir.h"
#include "platform/ui/event_system.h"
#include "stage/stage_controller.h"
#include "support/fault_file_system.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// Clears a stage the way a player does: everyone boards its answer elevator, then the result
// panel (and the milestone panel's pause) has had its time.
class StageClearTest : public ::testing::Test {
 protected:
  void Clear(int stage, int hints = 0) {
    scene_.StartStageNow(stage);
    // Hints are set after the start, because starting a stage puts the count back to 0. Clearing
    // the sounds next leaves just those of the solution for Effects to report.
    Stage().hintUsed = hints;
    scene_.ClearSounds();
    scene_.SolveByAnswers();
    // 2.1 s covers the second before the result panel and the extra second of a milestone, with a
    // small margin.
    scene_.Advance(2.1f);
  }

  StageClearTest() { scene_.Build(); }

  StageController& Stage() { return *scene_.built().stageController; }
  UserData& Record() { return UserData::GetInstance(); }
  GameObject& Coins() { return *scene_.Panel("StageClearUI").Find("Coins"); }
  GameObject& NextButton() { return *scene_.Panel("StageClearUI").Find("ButtonNextStage"); }
  std::string CoinNotice() { return scene_.TextOf("StageClearUI", "Coins/Text"); }
  // The analytics line of the last event of that name.
  std::string EventLine(const std::string& name) {
    // Events have to be flushed before the file is read, or the latest ones could be absent.
    AnalyticsClient::Flush();
    std::istringstream lines(
        liftload::testing::ReadFile(scene_.dir().File(AnalyticsClient::FILE_NAME)));
    std::string found;
    for (std::string line; std::getline(lines, line);) {
      // The closing quote is part of the search, so a longer event name that begins the same way
      // does not match. Later matches overwrite earlier ones, and no match yields an empty string.
      if (line.find("\"name\":\"" + name + "\"") != std::string::npos) {
        found = line;
      }
    }
    return found;
  }

  GameTestScene scene_;
};

TEST_F(StageClearTest, FirstClearOfStageOnePaysACoin) {
  Clear(1);
  // clears is indexed from zero, so stage 1 is counted in clears[0].
  EXPECT_EQ(Record().clears[0], 1);
  EXPECT_EQ(Record().coins, 1);
  EXPECT_TRUE(Coins().activeSelf());
  EXPECT_EQ(CoinNotice(), "You got 1 coin!");
  EXPECT_EQ(scene_.TextOf("StageClearUI", "TextStageClear"), "Stage 1 Clear!");
  EXPECT_TRUE(scene_.Panel("StageClearUI").Find("TextStageClear")->activeSelf());
  EXPECT_EQ(scene_.TextOf("StageClearUI", "ButtonNextStage/Text"), "Next Stage");
  EXPECT_TRUE(NextButton().activeSelf());
  EXPECT_FALSE(scene_.Panel("StageUI").activeSelf());
  EXPECT_FALSE(scene_.Panel("BreakUI").activeSelf());
  EXPECT_EQ(Stage().stage, 2);
  EXPECT_NE(scene_.RecordFile().find("<coins>1</coins>"), std::string::npos);
  EXPECT_EQ(scene_.Effects(), (std::vector<std::string>{"moveSE", "clearSE"}));
}

// The process dies at each file call of a first clear in turn: the next start finds either no
// clear or the clear with its coin, never the clear without the coin.
class StageClearCrash : public ::testing::TestWithParam<long> {};

TEST_P(StageClearCrash, NeverKeepsTheClearWithoutItsCoin) {
  GameTestScene scene;
  scene.Build();
  scene.StartStageNow(1);
  // The faulty file system goes in after the stage has started, so the call number counts from the
  // solution on and the crash hits the saving of the clear.
  Storage::SetFileSystem(
      std::make_shared<FaultFileSystem>(GetParam(), FaultFileSystem::Mode::CRASH));
  scene.SolveByAnswers();
  scene.Advance(2.1f);
  Storage::SetFileSystem(nullptr);
  // Dropping the record in memory makes GetInstance load what reached the disk, as a new process
  // would.
  UserData::Reset();
  const UserData& next = UserData::GetInstance();
  // Stage 1 pays one coin for its first clear, so the two numbers agree in both permitted
  // outcomes: 0 and 0, or 1 and 1.
  EXPECT_EQ(next.coins, next.clears[0]) << "cleared " << next.clears[0] << " time(s)";
}

// Range leaves out its end, so calls 1 to 14 are tried, well past the six that one save may take.
INSTANTIATE_TEST_SUITE_P(EveryCall, StageClearCrash, ::testing::Range(1L, 15L));

TEST_F(StageClearTest, AClearWritesTheRecordOnce) {
  scene_.StartStageNow(1);
  auto counting = std::make_shared<FaultFileSystem>(0);
  Storage::SetFileSystem(counting);
  scene_.SolveByAnswers();
  scene_.Advance(2.1f);
  Storage::SetFileSystem(nullptr);
  EXPECT_LE(counting->Calls(), 6) << "one atomic write: open, write, sync, close, rename, sync";
  EXPECT_NE(scene_.RecordFile().find("<coins>1</coins>"), std::string::npos);
}

TEST_F(StageClearTest, InputComesBackOnlyForThePanels) {
  scene_.StartStageNow(1);
  scene_.SolveByAnswers();
  EXPECT_FALSE(scene_.built().eventSystem->enabled());
  scene_.Advance(0.9f);
  // At 0.9 s the clear is still pending, and the stage number must not have moved on yet.
  EXPECT_FALSE(scene_.Panel("StageClearUI").activeSelf());
  EXPECT_EQ(Stage().stage, 1);
  scene_.Advance(0.2f);
  EXPECT_TRUE(scene_.Panel("StageClearUI").activeSelf());
  EXPECT_TRUE(scene_.built().eventSystem->enabled());
  // Picking is a separate switch from the event system: panel buttons work again while the people
  // in the scene stay out of reach.
  EXPECT_FALSE(scene_.Picking().enabled());
}

TEST_F(StageClearTest, ReplayPaysNothing) {
  Record().clears[0] = 1;
  Record().coins = 4;
  Clear(1);
  EXPECT_EQ(Record().clears[0], 2);
  EXPECT_EQ(Record().coins, 4);
  EXPECT_FALSE(Coins().activeSelf());
  EXPECT_EQ(Stage().stage, 2);
}

TEST_F(StageClearTest, HintsAreChargedAtTheClear) {
  Record().coins = 5;
  Clear(150, 2);
  // The two hints are paid from the balance and stage 150 pays 2 on its first clear: 5 - 2 + 2 =
  // 5. The notice names the reward, not the net change.
  EXPECT_EQ(Record().coins, 5);
  EXPECT_EQ(CoinNotice(), "You got 2 coins!");
  EXPECT_NE(scene_.RecordFile().find("<coins>5</coins>"), std::string::npos);
}

TEST_F(StageClearTest, HintsOnAReplayCostTheirCoins) {
  // Index 150 is stage 151, which makes the clear a replay without a reward: 5 - 2 = 3.
  Record().clears[150] = 3;
  Record().coins = 5;
  Clear(151, 2);
  EXPECT_EQ(Record().coins, 3);
}

struct RewardCase {
  int stage;
  int coins;
};

class RewardTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardTest, EachBlockPaysItsOwnAmount) {
  GameTestScene scene;
  scene.Build();
  scene.StartStageNow(GetParam().stage);
  scene.SolveByAnswers();
  scene.Advance(2.1f);
  // A fresh record starts at 0 coins, so the balance after one clear is the reward itself.
  EXPECT_EQ(UserData::GetInstance().coins, GetParam().coins);
}

// The rows sit around the block borders and fit (stage - 1) / 100 + 1: stage 200 still gives 2,
// and stage 201 gives 3.
INSTANTIATE_TEST_SUITE_P(Blocks, RewardTest,
                         ::testing::Values(RewardCase{1, 1}, RewardCase{99, 1}, RewardCase{101, 2},
                                           RewardCase{200, 2}, RewardCase{201, 3},
                                           RewardCase{299, 3}));

TEST_F(StageClearTest, FirstClearOfStageHundredShowsTheMilestoneAndWaitsASecondMore) {
  scene_.StartStageNow(100);
  scene_.SolveByAnswers();
  scene_.Advance(1.1f);
  EXPECT_TRUE(scene_.Panel("BreakUI").activeSelf());
  EXPECT_EQ(scene_.TextOf("BreakUI", "TextClear"), "Stage 100 cleared!");
  EXPECT_EQ(scene_.TextOf("BreakUI", "TextEnjoy"),
            "Stages 101 to 200 are now open.\nEnjoy the next challenge!");
  // The milestone panel is already open at 1.1 s, yet the stage number and the input wait until
  // about 2 s.
  EXPECT_EQ(Stage().stage, 100);
  EXPECT_FALSE(scene_.built().eventSystem->enabled());
  scene_.Advance(1.0f);
  EXPECT_EQ(Stage().stage, 101);
  EXPECT_TRUE(scene_.built().eventSystem->enabled());
}

TEST_F(StageClearTest, SecondClearOfStageHundredHasNoMilestone) {
  // clears[99] belongs to stage 100, so the coming clear is its second.
  Record().clears[99] = 1;
  Clear(100);
  EXPECT_FALSE(scene_.Panel("BreakUI").activeSelf());
}

TEST_F(StageClearTest, LastStageStaysAndHidesTheNextStageButton) {
  Clear(300);
  // There is no stage 301 to move to, so the number stays and the button that would lead there is
  // hidden.
  EXPECT_EQ(Stage().stage, 300);
  EXPECT_FALSE(NextButton().activeSelf());
  EXPECT_TRUE(scene_.Panel("BreakUI").activeSelf());
  EXPECT_EQ(Record().coins, 3);
  // Leaving for the stage select screen is still open.
  Stage().ReturnToStageSelect();
  EXPECT_TRUE(scene_.Panel("StageSelectUI").activeSelf());
}

struct CapCase {
  int hints;
  int coins;
};

class CoinCapTest : public ::testing::TestWithParam<CapCase> {};

// Starting from the cap with two hints, charging first gives 999,999,997 + 1 = 999,999,998. Paying
// first would lose the reward to the cap and end at 999,999,997.
TEST_P(CoinCapTest, TheChargeComesBeforeTheCappedReward) {
  GameTestScene scene;
  scene.Build();
  UserData::GetInstance().coins = 999'999'999;
  scene.StartStageNow(1);
  scene.built().stageController->hintUsed = GetParam().hints;
  scene.SolveByAnswers();
  scene.Advance(2.1f);
  EXPECT_EQ(UserData::GetInstance().coins, GetParam().coins);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinCapTest,
                         ::testing::Values(CapCase{0, 999'999'999}, CapCase{2, 999'999'998}));

struct NoticeCase {
  std::string language;
  int stage;
  std::string notice;
};

class CoinNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

// English needs a singular and a plural, as in 1 coin and 3 coins, while the Japanese word stays
// the same for 1 and 2.
TEST_P(CoinNoticeTest, NumberAndUnitAreSpacedAsTheLanguageWrites) {
  GameTestScene scene(GetParam().language);
  scene.Build();
  scene.StartStageNow(GetParam().stage);
  scene.SolveByAnswers();
  scene.Advance(2.1f);
  EXPECT_EQ(scene.TextOf("StageClearUI", "Coins/Text"), GetParam().notice);
}

INSTANTIATE_TEST_SUITE_P(Languages, CoinNoticeTest,
                         ::testing::Values(NoticeCase{"en", 1, "You got 1 coin!"},
                                           NoticeCase{"en", 201, "You got 3 coins!"},
                                           NoticeCase{"ja", 1, "1 コインを手に入れた！"},
                                           NoticeCase{"ja", 101, "2 コインを手に入れた！"}));

TEST_F(StageClearTest, PromotionsNameTheScreenTheyArePressedOn) {
  Clear(100);
  Stage().OnClickShare();
  // With the milestone panel hidden, the same kind of press has to be reported from the other
  // screen.
  scene_.Panel("BreakUI").SetActive(false);
  Stage().OnClickReview();
  EXPECT_NE(EventLine("Share").find(R"("break")"), std::string::npos) << EventLine("Share");
  EXPECT_NE(EventLine("Review").find(R"("info")"), std::string::npos) << EventLine("Review");
  std::vector<std::string> effects = scene_.Effects();
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "buttonSE"), 2);
}

}  // namespace
}  // namespace liftload
