/*
 * Checks date arithmetic, the round-trip text form, comparison across time zones and the
 * replaceable clock. A value is a wall-clock tick count with a kind and an offset, so there are
 * two kinds of equality: == asks for the same instant, while IsIdentical also tells apart values
 * written in different zones. Building from parts and parsing give an empty result for bad input,
 * so the tests assert on it before using a value that could be missing.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace liftload {
namespace {

TEST(DateTime, MinValueIsYearOneUnspecified) {
  DateTime min = DateTime::MinValue();
  EXPECT_EQ(min.Ticks(), 0);
  EXPECT_EQ(min.Kind(), DateTimeKind::UNSPECIFIED);
  EXPECT_EQ(min.Year(), 1);
  EXPECT_EQ(min.Month(), 1);
  EXPECT_EQ(min.Day(), 1);
  EXPECT_EQ(min.ToRoundTripString(), "0001-01-01T00:00:00");
  EXPECT_TRUE(DateTime().IsIdentical(min));
}

TEST(DateTime, PartsAndTicksAgree) {
  auto epoch = DateTime::FromParts(1970, 1, 1, 0, 0, 0);
  ASSERT_TRUE(epoch);
  EXPECT_EQ(epoch->Ticks(), DateTime::UNIX_EPOCH_TICKS);
  // A second has 10,000,000 ticks, so 9,999,999 is the largest fraction, and one more tick would
  // pass the end of year 9999.
  auto max = DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9'999'999);
  ASSERT_TRUE(max);
  EXPECT_EQ(max->Ticks(), DateTime::MAX_TICKS);
  auto leap = DateTime::FromParts(2024, 2, 29, 13, 14, 15, 1234567);
  ASSERT_TRUE(leap);
  EXPECT_EQ(leap->Year(), 2024);
  EXPECT_EQ(leap->Month(), 2);
  EXPECT_EQ(leap->Day(), 29);
  EXPECT_EQ(leap->Hour(), 13);
  EXPECT_EQ(leap->Minute(), 14);
  EXPECT_EQ(leap->Second(), 15);
  EXPECT_EQ(leap->FractionTicks(), 1234567);
  EXPECT_FALSE(DateTime::FromParts(2023, 2, 29, 0, 0, 0));
  // Century years are leap years only when 400 divides them, so 1900 has no 29 February and 2000
  // does.
  EXPECT_FALSE(DateTime::FromParts(1900, 2, 29, 0, 0, 0));
  EXPECT_TRUE(DateTime::FromParts(2000, 2, 29, 0, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(2023, 13, 1, 0, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(2023, 1, 1, 24, 0, 0));
  EXPECT_FALSE(DateTime::FromParts(0, 1, 1, 0, 0, 0));
}

TEST(DateTime, EveryDayOfFourCenturiesRoundTrips) {
  // 400 years hold 400 * 365 + 97 = 146097 days, after which the calendar's pattern repeats, so
  // this range meets every leap rule.
  for (int64_t day = 0; day < 146097; day += 1) {
    DateTime d(day * DateTime::TICKS_PER_DAY);
    auto again = DateTime::FromParts(d.Year(), d.Month(), d.Day(), 0, 0, 0);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->Ticks(), d.Ticks()) << day;
  }
}

struct RoundTripCase {
  std::string text;
  int year, month, day, hour, minute, second;
  int64_t fraction;
  DateTimeKind kind;
  // Minutes from UTC, with the sign covering the whole offset: -03:30 is -210.
  int offset;
};

class DateTimeRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DateTimeRoundTrip, WritesAndReadsTheSame) {
  const RoundTripCase& c = GetParam();
  auto value = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.fraction,
                                   c.kind, c.offset);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->ToRoundTripString(), c.text);
  auto parsed = DateTime::ParseRoundTrip(c.text);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->IsIdentical(*value)) << *parsed;
}

// Zeros at the end of a fraction are dropped, so 1,200,000 ticks are written as .12, and a zero
// fraction has no point at all. A local time with offset 0 is written +00:00 and not Z, which
// keeps its kind through the text.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeRoundTrip,
    ::testing::Values(
        RoundTripCase{"2021-03-04T05:06:07.5+09:00", 2021, 3, 4, 5, 6, 7, 5'000'000,
                      DateTimeKind::LOCAL, 540},
        RoundTripCase{"2021-03-04T05:06:07Z", 2021, 3, 4, 5, 6, 7, 0, DateTimeKind::UTC, 0},
        RoundTripCase{"2021-03-04T05:06:07", 2021, 3, 4, 5, 6, 7, 0, DateTimeKind::UNSPECIFIED, 0},
        RoundTripCase{"0001-01-01T00:00:00", 1, 1, 1, 0, 0, 0, 0, DateTimeKind::UNSPECIFIED, 0},
        RoundTripCase{"1999-12-31T23:59:59.9999999-03:30", 1999, 12, 31, 23, 59, 59, 9'999'999,
                      DateTimeKind::LOCAL, -210},
        RoundTripCase{"2000-01-01T00:00:00.0000001+00:00", 2000, 1, 1, 0, 0, 0, 1,
                      DateTimeKind::LOCAL, 0},
        RoundTripCase{"2020-06-30T12:00:00.12Z", 2020, 6, 30, 12, 0, 0, 1'200'000,
                      DateTimeKind::UTC, 0}));

TEST(DateTime, ParseAcceptsSpacesAndLongFractions) {
  auto a = DateTime::ParseRoundTrip("\n  2021-03-04T05:06:07.123456789Z \r\n");
  ASSERT_TRUE(a);
  // Digits past the seventh are cut off, not rounded; rounding would give 1234568 here.
  EXPECT_EQ(a->FractionTicks(), 1234567);
  EXPECT_EQ(a->Kind(), DateTimeKind::UTC);
}

TEST(DateTime, ParseRejectsBadText) {
  // Each text breaks one rule or more, such as a missing time, a one-digit month, an offset
  // without its colon, an offset out of range or a space before the Z. Spaces are accepted only
  // around the whole text.
  for (const char* bad :
       {"", "2021-03-04", "2021-03-04 05:06:07", "2021-3-04T05:06:07", "2021-03-04T05:06:07.",
        "2021-03-04T05:06:07+0900", "2021-03-04T05:06:07+09:60", "2021-03-04T05:06:07+15:00",
        "2021-02-30T05:06:07", "2021-03-04T25:06:07", "2021-03-04T05:06:07Zx",
        "2021-03-04T05:06:07 Z", "x2021-03-04T05:06:07", "0000-01-01T00:00:00"}) {
    EXPECT_FALSE(DateTime::ParseRoundTrip(bad)) << bad;
  }
}

TEST(DateTime, ComparesTrueInstants) {
  auto tokyo = *DateTime::ParseRoundTrip("2021-03-04T09:00:00+09:00");
  auto utc = *DateTime::ParseRoundTrip("2021-03-04T00:00:00Z");
  auto paris = *DateTime::ParseRoundTrip("2021-03-04T01:00:00+01:00");
  EXPECT_EQ(tokyo, utc);
  EXPECT_EQ(paris, utc);
  EXPECT_FALSE(tokyo.IsIdentical(utc));
  EXPECT_DOUBLE_EQ(DateTime::HoursBetween(tokyo, paris), 0.0);
  auto later = *DateTime::ParseRoundTrip("2021-03-04T12:00:00+09:00");
  EXPECT_LT(tokyo, later);
  EXPECT_GT(later, utc);
  EXPECT_DOUBLE_EQ(DateTime::HoursBetween(utc, later), 3.0);
  EXPECT_DOUBLE_EQ(DateTime::HoursBetween(later, utc), -3.0);
  EXPECT_EQ(tokyo.ToUniversal().ToRoundTripString(), "2021-03-04T00:00:00Z");
}

// The time without a zone takes on the offset of the other side. 09:00 against 12:01+09:00 is 3
// hours 1 minute, and against 11:59-05:00 it is 2 hours 59 minutes, whatever zone the device is
// in.
TEST(DateTime, TimeWithoutAZoneCountsAsTheLocalWallClock) {
  auto stored = *DateTime::ParseRoundTrip("2021-03-04T09:00:00");
  auto tokyo = *DateTime::ParseRoundTrip("2021-03-04T12:01:00+09:00");
  auto newYork = *DateTime::ParseRoundTrip("2021-03-04T11:59:00-05:00");
  EXPECT_NEAR(DateTime::HoursBetween(stored, tokyo), 3.0 + 1.0 / 60.0, 1e-9);
  EXPECT_NEAR(DateTime::HoursBetween(stored, newYork), 2.0 + 59.0 / 60.0, 1e-9);
  EXPECT_NEAR(DateTime::HoursBetween(tokyo, stored), -(3.0 + 1.0 / 60.0), 1e-9);
  // Against a UTC time, or another time without a zone, it stays as it is.
  auto utc = *DateTime::ParseRoundTrip("2021-03-04T12:00:00Z");
  EXPECT_DOUBLE_EQ(DateTime::HoursBetween(stored, utc), 3.0);
  EXPECT_DOUBLE_EQ(DateTime::HoursBetween(stored, stored.AddHours(2.0)), 2.0);
}

TEST(DateTime, Arithmetic) {
  auto t = *DateTime::ParseRoundTrip("2021-12-31T23:00:00+09:00");
  EXPECT_EQ(t.AddHours(1.5).ToRoundTripString(), "2022-01-01T00:30:00+09:00");
  EXPECT_EQ(t.AddSeconds(-0.25).ToRoundTripString(), "2021-12-31T22:59:59.75+09:00");
  EXPECT_DOUBLE_EQ(DateTime::HoursBetween(t, t.AddHours(3.0)), 3.0);
  EXPECT_EQ(DateTime::MinValue().AddHours(-1.0).Ticks(), 0);
  EXPECT_EQ(DateTime::MaxValue().AddHours(1.0).Ticks(), DateTime::MAX_TICKS);
  // Results stop at the ends of the range. This amount would overflow a 64-bit sum, so the limit
  // has to be applied before adding.
  EXPECT_EQ(DateTime::MaxValue().AddTicks(INT64_MAX).Ticks(), DateTime::MAX_TICKS);
}

TEST(Clock, SourceIsReplaceable) {
  auto fixed = *DateTime::ParseRoundTrip("2021-03-04T05:06:07.5+09:00");
  Clock::SetSource([fixed] { return fixed; });
  EXPECT_TRUE(Clock::Now().IsIdentical(fixed));
  // Nine hours before 05:06 is 20:06 on the day before, so the date changes too.
  EXPECT_EQ(Clock::UtcNow().ToRoundTripString(), "2021-03-03T20:06:07.5Z");
  // The source is shared by the whole process, so a fixed time left in place would reach later
  // tests.
  Clock::ResetSource();
  DateTime now = Clock::Now();
  EXPECT_EQ(now.Kind(), DateTimeKind::LOCAL);
  EXPECT_GE(now.Year(), 2020);  // the device clock again
}

}  // namespace
}  // namespace liftload
