/*
 * Checks the exact text that each analytics call writes, how stage numbers are grouped, and how
 * the on/off flag is stored and read. Each event test calls one AnalyticsManager method, flushes
 * the client and compares the whole file with the expected line, which a fixed clock makes
 * possible. Manager, client, clock and preferences are shared by the whole process, so the fixture
 * resets them before and after each test.
 */
#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/analytics_client.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/temp_dir.h"

namespace liftload {
namespace {

// Ends after the comma with the JSON object still open; the line of an EventCase continues and
// closes it.
constexpr const char* TIME = "{\"time\":\"2026-12-23T10:04:05.123+09:00\",";

// Events go to a fresh file at a fixed moment; preferences live in memory.
class AnalyticsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Close();
    // Makes the manager forget the flag it read in an earlier test, which it would otherwise go on
    // using.
    AnalyticsManager::Reset();
    Clock::SetSource([] {
      // The fraction 1'230'000 is written as .123, so it counts units of 100 nanoseconds; the
      // offset of 540 minutes gives +09:00.
      return *DateTime::FromParts(2026, 12, 23, 10, 4, 5, 1'230'000, DateTimeKind::LOCAL, 540);
    });
    ASSERT_TRUE(AnalyticsClient::Open(path_));
  }
  void TearDown() override {
    // Closes the file before the fixture's members are destroyed, and with them the temporary
    // directory it lies in.
    AnalyticsClient::Close();
    Clock::ResetSource();
    Prefs::Close();
    AnalyticsManager::Reset();
  }

  std::string Sent() {
    // Lines may still be buffered in the client, so they are flushed before the file is read.
    AnalyticsClient::Flush();
    return liftload::testing::ReadFile(path_);
  }

  liftload::testing::TempDir dir_;
  // Has to stay below dir_: members are initialised in the order of declaration, and this one
  // calls dir_.
  std::string path_ = dir_.File(AnalyticsClient::FILE_NAME);
};

struct EventCase {
  const char* name;
  // Stored as a function so that the event is sent in the test body, after SetUp has opened the
  // file, and not while the cases are being listed.
  std::function<void()> send;
  std::string line;  // after the time
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* out) {
  *out << c.name;
}

class AnalyticsManagerEvent : public AnalyticsManagerTest,
                              public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticsManagerEvent, WritesItsLine) {
  GetParam().send();
  // Comparing the whole file also proves that the call wrote one line and nothing else.
  EXPECT_EQ(Sent(), TIME + GetParam().line + "\n");
}

// The event name can differ from the method, as with Help and "LookHelp". Stages are sent as
// groups, not exact numbers: 42 goes out as "stage40", 123 as "stage120" and 299 as "stage290".
INSTANTIATE_TEST_SUITE_P(
    AllEvents, AnalyticsManagerEvent,
    ::testing::Values(
        EventCase{"Help", [] { AnalyticsManager::Help(); }, R"("name":"LookHelp"})"},
        EventCase{"Info", [] { AnalyticsManager::Info(); }, R"("name":"LookInfo"})"},
        EventCase{"StageStart", [] { AnalyticsManager::StageStart(42); },
                  R"("name":"StageStart","params":{"stage":"stage40"}})"},
        EventCase{"StageClear", [] { AnalyticsManager::StageClear(7); },
                  R"("name":"StageClear","params":{"stage":"stage7"}})"},
        EventCase{"Pause", [] { AnalyticsManager::Pause(); }, R"("name":"Pause"})"},
        EventCase{"LookAnswer", [] { AnalyticsManager::LookAnswer(123); },
                  R"("name":"LookAnswer","params":{"stage":"stage120"}})"},
        EventCase{"UseHint", [] { AnalyticsManager::UseHint(10); },
                  R"("name":"UseHint","params":{"stage":"stage10"}})"},
        EventCase{"GiveUp", [] { AnalyticsManager::GiveUp(299); },
                  R"("name":"GiveUp","params":{"stage":"stage290"}})"},
        EventCase{"NextStage", [] { AnalyticsManager::NextStage(2); },
                  R"("name":"NextStage","params":{"stage":"stage2"}})"},
        EventCase{"Retry", [] { AnalyticsManager::Retry(300); },
                  R"("name":"Retry","params":{"stage":"stage300"}})"},
        EventCase{"UnlockNewCharacter", [] { AnalyticsManager::UnlockNewCharacter(3); },
                  R"("name":"UnlockCharacter","params":{"unlock_characters":3}})"},
        EventCase{"MovieReward", [] { AnalyticsManager::MovieReward(); },
                  R"("name":"MovieReward"})"},
        EventCase{"ConfigPounds", [] { AnalyticsManager::Config(true); },
                  R"("name":"Config","params":{"unit":"lbs"}})"},
        EventCase{"ConfigKilograms", [] { AnalyticsManager::Config(false); },
                  R"("name":"Config","params":{"unit":"kg"}})"},
        EventCase{"SoundSettingBothOff", [] { AnalyticsManager::SoundSetting(false, false); },
                  R"("name":"SoundSetting","params":{"mute_music":false,"mute_effect":false}})"},
        EventCase{"SoundSettingMusicMuted", [] { AnalyticsManager::SoundSetting(true, false); },
                  R"("name":"SoundSetting","params":{"mute_music":true,"mute_effect":false}})"},
        EventCase{"Review", [] { AnalyticsManager::Review("break"); },
                  R"("name":"Review","params":{"screen_name":"break"}})"},
        EventCase{"Share", [] { AnalyticsManager::Share("info"); },
                  R"("name":"Share","params":{"screen_name":"info"}})"},
        EventCase{"Apps", [] { AnalyticsManager::Apps("break"); },
                  R"("name":"Apps","params":{"screen_name":"break"}})"}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

// From 10 on the number is rounded down to a multiple of ten, so 19 becomes "stage10" and 20
// "stage20". "stage10" therefore covers stages 10 to 19, while 1 to 9 keep groups of their own.
TEST(AnalyticsManagerBuckets, StagesOneByOneToTenThenByTens) {
  const std::pair<int, const char*> cases[] = {{1, "stage1"},   {7, "stage7"},    {10, "stage10"},
                                               {11, "stage10"}, {19, "stage10"},  {20, "stage20"},
                                               {29, "stage20"}, {300, "stage300"}};
  for (const auto& [stage, bucket] : cases) {
    EXPECT_EQ(AnalyticsManager::ToString("stage", stage), bucket) << stage;
  }
}

TEST_F(AnalyticsManagerTest, FlagIsStoredAndDefaultsToOff) {
  EXPECT_FALSE(AnalyticsManager::IsEnabled());
  AnalyticsManager::SetEnableAnalytics(true);
  EXPECT_TRUE(AnalyticsManager::IsEnabled());
  // The default of -1 tells a stored value from a missing key, which matters most for the 0 below.
  EXPECT_EQ(Prefs::GetInt("isEnableAnalytics", -1), 1);
  AnalyticsManager::SetEnableAnalytics(false);
  EXPECT_EQ(Prefs::GetInt("isEnableAnalytics", -1), 0);
}

TEST_F(AnalyticsManagerTest, FlagIsReadOnceOnFirstUse) {
  Prefs::SetInt("isEnableAnalytics", 5);
  // Sending an event is already a first use and reads the flag, where 5 counts as on. The 0
  // written afterwards is not noticed until the manager is reset.
  AnalyticsManager::Pause();
  Prefs::SetInt("isEnableAnalytics", 0);
  EXPECT_TRUE(AnalyticsManager::IsEnabled());
}

// The flag does not hold the event back here: SoundSetting still writes its line after analytics
// has been switched off.
TEST_F(AnalyticsManagerTest, EventsAreSentWithAnalyticsOff) {
  AnalyticsManager::SetEnableAnalytics(false);
  AnalyticsManager::SoundSetting(false, false);
  EXPECT_EQ(Sent(),
            std::string(TIME) +
                R"("name":"SoundSetting","params":{"mute_music":false,"mute_effect":false}})"
                "\n");
}

}  // namespace
}  // namespace liftload
