#pragma once

#include <cstdint>
#include <functional>

#include "platform/date_time.h"

namespace liftload {

// The device's clock. Game code asks Clock::Now(); tests replace the source so that no test
// reads the wall clock.
class Clock {
 public:
  // The current local time (kind LOCAL, with the zone's current UTC offset).
  static DateTime Now();
  // The current time in UTC.
  static DateTime UtcNow();
  // Replaces the time source (its results are taken as the local time; give them kind LOCAL).
  static void SetSource(std::function<DateTime()> source);
  // Back to the device clock.
  static void ResetSource();
  // The device clock itself: system time with the offset of the local zone (TZ rules of the C
  // library); what Now() returns when no source is set.
  static DateTime SystemNow();
  // The local time of a UTC instant (ticks since 0001-01-01 UTC) by the same zone rules.
  static DateTime LocalAt(int64_t utcTicks);
};

}  // namespace liftload
