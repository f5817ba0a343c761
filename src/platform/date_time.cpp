/*
 * Stores a time as ticks since 0001-01-01 on its own clock, with a kind and, for LOCAL, an offset
 * from UTC. The date fields come from day arithmetic on those ticks, and InstantTicks() takes the
 * offset off where times must be compared or converted. Text goes out through ToRoundTripString
 * and back through ParseRoundTrip, which leaves the calendar checks to FromParts.
 */
#include "platform/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace liftload {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t EPOCH_DAYS = DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_DAY;

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days since 0001-01-01 of a civil date (H. Hinnant's days_from_civil, shifted).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0: 1 March gives 0, 1 April (153 + 2) / 5 = 31.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. For 1970-01-01, era 4 and doe 135080 make 719468, which cancels
  // out and leaves EPOCH_DAYS.
  return era * 146097 + static_cast<int64_t>(doe) - 719468 + EPOCH_DAYS;
}

struct Civil {
  int year;
  int month;
  int day;
};

// Inverse of DaysFromCivil, using the same March-based years and 400-year eras.
Civil CivilFromDays(int64_t daysSince0001) {
  int64_t z = daysSince0001 - EPOCH_DAYS + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Taking out the leap days first keeps the last day of an era in its year: doe 146096 becomes
  // 145999, and divided by 365 that is year 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February return to the following civil year.
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads exactly count digits at text[pos...].
bool Digits(std::string_view text, std::size_t& pos, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++pos) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') {
      // pos and value are left partway here, so a caller must give up after a failure.
      return false;
    }
    value = value * 10 + (text[pos] - '0');
  }
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) {
    return false;
  }
  ++pos;
  return true;
}

}  // namespace

// Out-of-range ticks and offsets are clamped without an error, and a kind other than LOCAL drops
// its offset.
DateTime::DateTime(int64_t ticks, DateTimeKind kind, int offsetMinutes)
    : ticks_(std::clamp<int64_t>(ticks, 0, MAX_TICKS)),
      kind_(kind),
      offsetMinutes_(kind == DateTimeKind::LOCAL
                         ? std::clamp(offsetMinutes, -MAX_OFFSET_MINUTES, MAX_OFFSET_MINUTES)
                         : 0) {}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, int64_t fractionTicks, DateTimeKind kind,
                                            int offsetMinutes) {
  // Checked here because the constructor would only clamp. The month test must precede
  // DaysInMonth, which indexes by it.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || fractionTicks < 0 || fractionTicks >= TICKS_PER_SECOND ||
      offsetMinutes < -MAX_OFFSET_MINUTES || offsetMinutes > MAX_OFFSET_MINUTES) {
    return std::nullopt;
  }
  int64_t ticks = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
                      TICKS_PER_DAY +
                  hour * TICKS_PER_HOUR + minute * TICKS_PER_MINUTE + second * TICKS_PER_SECOND +
                  fractionTicks;
  return DateTime(ticks, kind, offsetMinutes);
}

int64_t DateTime::InstantTicks() const {
  // LOCAL 14:00 at +120 minutes is the instant 12:00. UNSPECIFIED ticks are taken as they are, as
  // if UTC.
  return kind_ == DateTimeKind::LOCAL ? ticks_ - offsetMinutes_ * TICKS_PER_MINUTE : ticks_;
}

int DateTime::Year() const {
  // This and the other field getters read the stored clock, not the UTC instant.
  return CivilFromDays(ticks_ / TICKS_PER_DAY).year;
}
int DateTime::Month() const {
  return CivilFromDays(ticks_ / TICKS_PER_DAY).month;
}
int DateTime::Day() const {
  return CivilFromDays(ticks_ / TICKS_PER_DAY).day;
}
int DateTime::Hour() const {
  return static_cast<int>(ticks_ % TICKS_PER_DAY / TICKS_PER_HOUR);
}
int DateTime::Minute() const {
  return static_cast<int>(ticks_ % TICKS_PER_HOUR / TICKS_PER_MINUTE);
}
int DateTime::Second() const {
  return static_cast<int>(ticks_ % TICKS_PER_MINUTE / TICKS_PER_SECOND);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  int64_t sum;
  // A sum beyond int64 ends at the limit; one that fits but leaves the valid range is clamped by
  // the constructor.
  if (__builtin_add_overflow(ticks_, ticks, &sum)) {
    sum = ticks > 0 ? MAX_TICKS : 0;
  }
  return DateTime(sum, kind_, offsetMinutes_);
}

DateTime DateTime::AddSeconds(double seconds) const {
  double ticks = std::round(seconds * static_cast<double>(TICKS_PER_SECOND));
  // NaN would pass through the clamp below, and casting it to an integer is undefined.
  if (std::isnan(ticks)) {
    return *this;
  }
  // Brings infinities and huge values into a range that the cast can hold.
  ticks = std::clamp(ticks, -static_cast<double>(MAX_TICKS), static_cast<double>(MAX_TICKS));
  return AddTicks(static_cast<int64_t>(ticks));
}

DateTime DateTime::AddHours(double hours) const {
  return AddSeconds(hours * 3600.0);
}

DateTime DateTime::ToUniversal() const {
  return DateTime(InstantTicks(), DateTimeKind::UTC);
}

double DateTime::HoursBetween(const DateTime& from, const DateTime& to) {
  // A time without a zone was read from a local wall clock: set against a local time, it is
  // compared as that wall clock, not as a UTC instant.
  const bool wallClocks =
      (from.kind_ == DateTimeKind::UNSPECIFIED && to.kind_ == DateTimeKind::LOCAL) ||
      (from.kind_ == DateTimeKind::LOCAL && to.kind_ == DateTimeKind::UNSPECIFIED);
  // Unspecified 10:00 against local 12:00 at +02:00 gives 2 hours; by instants it would be 0. The
  // result is negative when to is earlier than from.
  const int64_t difference =
      wallClocks ? to.ticks_ - from.ticks_ : to.InstantTicks() - from.InstantTicks();
  return static_cast<double>(difference) / static_cast<double>(TICKS_PER_HOUR);
}

std::string DateTime::ToRoundTripString() const {
  char buffer[64];
  int64_t fraction = FractionTicks();
  int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", Year(),
                             Month(), Day(), Hour(), Minute(), Second());
  std::string text(buffer, static_cast<std::size_t>(length));
  if (fraction != 0) {
    // Padding to seven digits keeps the place value before the trailing zeros go: 5000000 ticks
    // give ".5", 50 ticks ".000005".
    std::snprintf(buffer, sizeof buffer, "%07lld", static_cast<long long>(fraction));
    std::string digits(buffer);
    digits.erase(digits.find_last_not_of('0') + 1);
    text += "." + digits;
  }
  if (kind_ == DateTimeKind::UTC) {
    text += "Z";
  } else if (kind_ == DateTimeKind::LOCAL) {
    int offset = offsetMinutes_;
    char sign = offset < 0 ? '-' : '+';
    // The sign is written separately, so that -90 gives "-01:30" rather than a minus in both
    // parts.
    offset = offset < 0 ? -offset : offset;
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", sign, offset / 60, offset % 60);
    text += buffer;
  }
  return text;
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
  while (!text.empty() && IsXmlSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsXmlSpace(text.back())) {
    text.remove_suffix(1);
  }
  std::size_t pos = 0;
  int year, month, day, hour, minute, second;
  // Each step advances pos for the next, so the order is the format itself: fixed widths, with the
  // time down to seconds required.
  if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !Digits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
      !Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
      !Expect(text, pos, ':') || !Digits(text, pos, 2, second)) {
    return std::nullopt;
  }
  int64_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int count = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Digits past the seventh are read but dropped, not rounded.
      if (count < 7) {
        fraction = fraction * 10 + (text[pos] - '0');
      }
      ++count;
      ++pos;
    }
    if (count == 0) {
      return std::nullopt;
    }
    // Scales a short fraction up to ticks: ".5" reads as 5 and becomes 5000000.
    for (int i = count; i < 7; ++i) {
      fraction *= 10;
    }
  }
  DateTimeKind kind = DateTimeKind::UNSPECIFIED;
  int offset = 0;
  if (pos < text.size()) {
    if (text[pos] == 'Z') {
      kind = DateTimeKind::UTC;
      ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
      int sign = text[pos] == '-' ? -1 : 1;
      ++pos;
      int offsetHours, offsetMinutes;
      if (!Digits(text, pos, 2, offsetHours) || !Expect(text, pos, ':') ||
          !Digits(text, pos, 2, offsetMinutes) || offsetMinutes > 59) {
        return std::nullopt;
      }
      kind = DateTimeKind::LOCAL;
      // The sign covers hours and minutes together, so "-00:30" gives -30. The limit on the whole
      // offset is checked in FromParts.
      offset = sign * (offsetHours * 60 + offsetMinutes);
    } else {
      return std::nullopt;
    }
  }
  // Text left over after the zone makes the whole value invalid.
  if (pos != text.size()) {
    return std::nullopt;
  }
  // Digits alone do not make a date: "2023-02-29" gets this far and is refused here.
  return FromParts(year, month, day, hour, minute, second, fraction, kind, offset);
}

std::ostream& operator<<(std::ostream& out, const DateTime& value) {
  return out << value.ToRoundTripString();
}

}  // namespace liftload
