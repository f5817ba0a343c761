/*
 * Checks the JSON lines the analytics client writes, the limits on its file and how it behaves
 * without a file. The client is static and so shared by all tests, which is why the fixture closes
 * it on both sides of each test and puts limits and clock back. A test logs events, brings them to
 * disk with Flush or Close and compares the bytes read back. The clock stands still, so whole
 * lines can be compared, time included.
 */
#include "platform/analytics_client.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/temp_dir.h"

namespace liftload {
namespace {

// The fraction counts ticks of 100 ns, 10'000 to a millisecond. The extra 1234 ticks must be cut
// off by the formatter, not rounded or printed: 123 ms gives 1'231'234 ticks and still reads
// ".123".
DateTime Local(int hour, int minute, int second, int milliseconds, int offsetMinutes) {
  return *DateTime::FromParts(2026, 12, 23, hour, minute, second,
                              int64_t{milliseconds} * 10'000 + 1234, DateTimeKind::LOCAL,
                              offsetMinutes);
}

// A client writing into a fresh file, with the clock stopped at one moment.
class AnalyticsClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AnalyticsClient::Close();
    Clock::SetSource([] { return Local(10, 4, 5, 123, 9 * 60); });
  }
  void TearDown() override {
    AnalyticsClient::Close();
    // Some tests shrink the limits. They are static too and would carry over into the next test.
    AnalyticsClient::SetLimits(AnalyticsClient::MAX_FILE_BYTES, AnalyticsClient::RESERVE_BYTES);
    Clock::ResetSource();
  }

  std::string Written() { return liftload::testing::ReadFile(path_); }

  liftload::testing::TempDir dir_;
  std::string path_ = dir_.File(AnalyticsClient::FILE_NAME);
};

TEST_F(AnalyticsClientTest, EachEventIsOneJsonLineInOrder) {
  ASSERT_TRUE(AnalyticsClient::Open(path_));
  AnalyticsClient::LogEvent("LookHelp");
  AnalyticsClient::LogEvent("SoundSetting", {{"mute_music", true}, {"mute_effect", false}});
  // "z" is given before "a" and must be written first: parameters keep the order of the call and
  // are not sorted.
  AnalyticsClient::LogEvent("Mixed", {{"z", int64_t{-7}}, {"a", std::string("x")}});
  AnalyticsClient::Close();
  EXPECT_EQ(Written(),
            "{\"time\":\"2026-12-23T10:04:05.123+09:00\",\"name\":\"LookHelp\"}\n"
            "{\"time\":\"2026-12-23T10:04:05.123+09:00\",\"name\":\"SoundSetting\","
            "\"params\":{\"mute_music\":true,\"mute_effect\":false}}\n"
            "{\"time\":\"2026-12-23T10:04:05.123+09:00\",\"name\":\"Mixed\","
            "\"params\":{\"z\":-7,\"a\":\"x\"}}\n");
}

TEST_F(AnalyticsClientTest, FlushMakesEventsVisibleWhileOpen) {
  ASSERT_TRUE(AnalyticsClient::Open(path_));
  AnalyticsClient::LogEvent("Pause");
  // The file is read while the client still has it open, so only Flush can have brought the event
  // there.
  AnalyticsClient::Flush();
  EXPECT_EQ(Written(), "{\"time\":\"2026-12-23T10:04:05.123+09:00\",\"name\":\"Pause\"}\n");
}

TEST_F(AnalyticsClientTest, EventsBeforeOpenAreKept) {
  AnalyticsClient::LogEvent("Early");
  ASSERT_TRUE(AnalyticsClient::Open(path_));
  AnalyticsClient::Close();
  EXPECT_EQ(Written(), "{\"time\":\"2026-12-23T10:04:05.123+09:00\",\"name\":\"Early\"}\n");
}

TEST_F(AnalyticsClientTest, AppendsToWhatIsThere) {
  liftload::testing::WriteFile(path_, "old\n");
  ASSERT_TRUE(AnalyticsClient::Open(path_));
  AnalyticsClient::LogEvent("Info");
  AnalyticsClient::Close();
  EXPECT_EQ(Written(), "old\n{\"time\":\"2026-12-23T10:04:05.123+09:00\",\"name\":\"Info\"}\n");
}

TEST_F(AnalyticsClientTest, TheFileStaysUnderItsLimit) {
  // With the clock stopped each event gives a line of this same length, so sizes can be counted in
  // lines. The limit is ten lines: of 45 events, 40 fill the file four times, the last full one
  // stays as the older file and 5 lines are in the current one.
  const std::string line = AnalyticsClient::ToJsonLine(Clock::Now(), "LookHelp", nullptr) + "\n";
  AnalyticsClient::SetLimits(10 * line.size(), 0);
  ASSERT_TRUE(AnalyticsClient::Open(path_));
  for (int i = 0; i < 45; ++i) {
    AnalyticsClient::LogEvent("LookHelp");
  }
  AnalyticsClient::Flush();
  EXPECT_EQ(Written().size(), 5 * line.size()) << "the newest lines";
  EXPECT_EQ(liftload::testing::ReadFile(path_ + AnalyticsClient::OLDER_SUFFIX).size(),
            10 * line.size())
      << "one older file, the ones before it gone";
}

TEST_F(AnalyticsClientTest, NothingIsAppendedWhenTheDiskIsNearlyFull) {
  // No disk has this much free space to hold in reserve, so the event must be left out although
  // opening succeeds.
  AnalyticsClient::SetLimits(AnalyticsClient::MAX_FILE_BYTES, UINT64_MAX / 2);
  ASSERT_TRUE(AnalyticsClient::Open(path_));
  AnalyticsClient::LogEvent("LookHelp");
  AnalyticsClient::Flush();
  EXPECT_EQ(Written(), "");
}

TEST_F(AnalyticsClientTest, UnopenableFileIsReportedAndHarmless) {
  // The parent folder does not exist, so opening fails. Logging and flushing afterwards must still
  // return normally.
  EXPECT_FALSE(AnalyticsClient::Open(dir_.File("no/such/dir/a.jsonl")));
  EXPECT_FALSE(AnalyticsClient::IsOpen());
  AnalyticsClient::LogEvent("Lost");
  AnalyticsClient::Flush();
}

TEST(AnalyticsClientTime, IsoLocalTimeWithOffsetAndMilliseconds) {
  EXPECT_EQ(AnalyticsClient::FormatTime(Local(0, 0, 0, 0, 0)), "2026-12-23T00:00:00.000+00:00");
  // An offset of -210 minutes is -(3 * 60 + 30), and the sign belongs to the whole offset:
  // "-03:30".
  EXPECT_EQ(AnalyticsClient::FormatTime(Local(23, 59, 59, 999, -210)),
            "2026-12-23T23:59:59.999-03:30");
  EXPECT_EQ(AnalyticsClient::FormatTime(Local(7, 8, 9, 5, 345)), "2026-12-23T07:08:09.005+05:45");
  const DateTime utc = *DateTime::FromParts(2026, 1, 2, 3, 4, 5, 0, DateTimeKind::UTC);
  EXPECT_EQ(AnalyticsClient::FormatTime(utc), "2026-01-02T03:04:05.000+00:00");
}

TEST(AnalyticsClientQuote, EscapesWhatJsonRequires) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"two\nlines\r\t", "\"two\\nlines\\r\\t\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x1f", "\"\\u001f\""},
      {"ステージ", "\"ステージ\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnalyticsClient::Quote(c.text), c.quoted);
  }
}

}  // namespace
}  // namespace liftload
