/*
 * Supplies the time from a replaceable source. Now() calls the function held by Source(), or
 * SystemNow() when that is empty, and UtcNow() converts what Now() gives, so a replaced source
 * governs both.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace liftload {

namespace {

std::function<DateTime()>& Source() {
  static std::function<DateTime()> source;
  return source;
}

}  // namespace

DateTime Clock::SystemNow() {
  using namespace std::chrono;
  const int64_t sinceEpoch = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(
                                 system_clock::now().time_since_epoch())
                                 .count();
  return LocalAt(DateTime::UNIX_EPOCH_TICKS + sinceEpoch);
}

DateTime Clock::LocalAt(int64_t utcTicks) {
  const int64_t sinceEpoch = utcTicks - DateTime::UNIX_EPOCH_TICKS;
  const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / DateTime::TICKS_PER_SECOND);
  std::tm local{};
  // Stays 0 when the zone lookup fails, so the result then shows UTC time under kind LOCAL.
  long offsetSeconds = 0;
  if (::localtime_r(&seconds, &local) != nullptr) {
    offsetSeconds = local.tm_gmtoff;
  }
  const int offsetMinutes = static_cast<int>(offsetSeconds / 60);
  // The ticks are moved to the wall clock and the offset is kept beside them: 12:00 UTC at +120
  // minutes is stored as 14:00.
  return DateTime(utcTicks + offsetMinutes * DateTime::TICKS_PER_MINUTE, DateTimeKind::LOCAL,
                  offsetMinutes);
}

DateTime Clock::Now() {
  return Source() ? Source()() : SystemNow();
}

DateTime Clock::UtcNow() {
  return Now().ToUniversal();
}

void Clock::SetSource(std::function<DateTime()> source) {
  Source() = std::move(source);
}

void Clock::ResetSource() {
  Source() = nullptr;
}

}  // namespace liftload
