#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace liftload {

enum class DateTimeKind { UNSPECIFIED, UTC, LOCAL };

// A calendar date and time as the record file keeps it: ticks of 100 ns since
// 0001-01-01T00:00:00 (proleptic Gregorian calendar), a kind, and for a local time its offset
// from UTC in minutes (the ticks then count local wall-clock time). Values stay within
// MinValue()..MaxValue(); arithmetic that would leave that range stops at its ends.
//
// Comparisons (==, <, ...) and differences compare true instants: a local time is first moved to
// UTC by its offset; UTC and unspecified times are taken as they are. IsIdentical compares the
// stored value (ticks, kind, offset).
class DateTime {
 public:
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
  static constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
  static constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;
  static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;  // 1970-01-01T00:00:00
  static constexpr int MAX_OFFSET_MINUTES = 14 * 60;

  // The minimum date-time, 0001-01-01T00:00:00, unspecified.
  DateTime() = default;
  // ticks are clamped to 0..MAX_TICKS, the offset to +-14 h; the offset is kept for LOCAL only.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::UNSPECIFIED,
                    int offsetMinutes = 0);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MAX_TICKS); }
  // A date-time from its calendar parts; nullopt when a part is out of range (month 1-12, day
  // within the month, hour 0-23, minute and second 0-59, fraction 0..9,999,999 ticks).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute,
                                           int second, int64_t fractionTicks = 0,
                                           DateTimeKind kind = DateTimeKind::UNSPECIFIED,
                                           int offsetMinutes = 0);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int OffsetMinutes() const { return offsetMinutes_; }
  // Ticks of the instant in UTC (for LOCAL: Ticks() minus the offset; otherwise Ticks()).
  int64_t InstantTicks() const;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int64_t FractionTicks() const { return ticks_ % TICKS_PER_SECOND; }

  DateTime AddTicks(int64_t ticks) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddHours(double hours) const;
  // The same instant as a UTC time (UTC and unspecified times only change kind).
  DateTime ToUniversal() const;
  // (to - from) in hours, comparing true instants; but a time without a zone against a local
  // time is taken as a reading of the same local wall clock (so 09:00 unspecified and 12:00
  // local +09:00 are 3 hours apart, not 12).
  static double HoursBetween(const DateTime& from, const DateTime& to);

  bool IsIdentical(const DateTime& other) const {
    return ticks_ == other.ticks_ && kind_ == other.kind_ && offsetMinutes_ == other.offsetMinutes_;
  }
  friend bool operator==(const DateTime& a, const DateTime& b) {
    return a.InstantTicks() == b.InstantTicks();
  }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.InstantTicks() <=> b.InstantTicks();
  }

  // The XML Schema dateTime round-trip form: "yyyy-MM-ddTHH:mm:ss", then "." and one to seven
  // fraction digits (trailing zeros dropped) only when the fraction is not zero, then "+hh:mm" or
  // "-hh:mm" for a local time, "Z" for a UTC time, nothing for an unspecified one.
  std::string ToRoundTripString() const;
  // Reads that form back (any number of fraction digits; digits past the seventh are dropped),
  // with surrounding XML white space allowed. "Z" gives UTC, an offset gives a local time with
  // that offset, no zone gives unspecified. nullopt for anything else.
  static std::optional<DateTime> ParseRoundTrip(std::string_view text);

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::UNSPECIFIED;
  int offsetMinutes_ = 0;
};

std::ostream& operator<<(std::ostream& out, const DateTime& value);

}  // namespace liftload
