#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/date_time.h"

namespace liftload {

// The analytics client of the device: each event becomes one JSON line appended to a file,
//   {"time":"2026-12-23T10:04:05.123+09:00","name":"StageStart","params":{"stage":"stage10"}}
// with the local time of Clock::Now() and the parameters in the order given ("params" is left
// out for an event without parameters). A writer thread does the file work, so logging never
// waits for the disk; Close (also run at normal process exit) writes every event logged before
// it. Events logged before Open wait in memory and are written when the file opens. A file that
// cannot be opened, or is no regular file (a FIFO, socket or device: refused without blocking),
// switches analytics off until the next Open, with one line on stderr and the events waiting
// and to come dropped: analytics never disturbs the game, nor takes the
// record's room: while the disk has less than RESERVE_BYTES free nothing is appended, and a file
// that would grow past MAX_FILE_BYTES is renamed to FILE_NAME + OLDER_SUFFIX (replacing the
// older one) and started again.
class AnalyticsClient {
 public:
  using Value = std::variant<bool, int64_t, std::string>;
  using Parameters = std::vector<std::pair<std::string, Value>>;

  static constexpr const char* FILE_NAME = "analytics.jsonl";
  static constexpr const char* OLDER_SUFFIX = ".1";
  static constexpr uint64_t MAX_FILE_BYTES = 4u << 20;
  static constexpr uint64_t RESERVE_BYTES = 64u << 20;

  // Sets both limits (tests use small ones); they hold for the lines written from now on.
  static void SetLimits(uint64_t maxFileBytes, uint64_t reserveBytes);

  // Appends to the file at path from now on (Close first when another file is open).
  // False when it cannot be opened.
  static bool Open(const std::string& path);
  // Writes every event logged so far, then closes the file and ends the writer thread.
  static void Close();
  // Returns once every event logged so far is in the file.
  static void Flush();
  static bool IsOpen();

  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const Parameters& parameters);

  // The line an event becomes (without the line end).
  static std::string ToJsonLine(const DateTime& time, const std::string& name,
                                const Parameters* parameters);
  // "yyyy-MM-ddTHH:mm:ss.fff+hh:mm": milliseconds, and the offset of a local time (+00:00 for
  // any other kind).
  static std::string FormatTime(const DateTime& time);
  // A JSON string literal, quotes included.
  static std::string Quote(const std::string& text);
};

}  // namespace liftload
