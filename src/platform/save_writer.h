#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace liftload {

// Writes the game's small files (the player record, the preferences) off the main thread, one
// after the other in the order they were asked for, each through Storage::WriteAtomic.
//
// A caller hands over a snapshot: a function that renders the file's bytes, run on the writer
// thread, so the main thread pays only for copying its data. A newer snapshot of a path drops
// a queued, not yet started one of the same path. Until Start (and after Stop) there is no
// thread and every write happens at once on the caller's thread: tests stay step by step and
// call Flush wherever a test starts the thread.
//
// Every finished write leaves a Result for the main thread (TakeResults); a failed one also
// prints its failure line to stderr, and the old file stays as it was.
class SaveWriter {
 public:
  using Render = std::function<std::string()>;

  struct Result {
    std::string path;
    bool ok = false;
  };

  // Starts the writer thread (once) and makes the end of the process wait for the last write.
  static void Start();
  // Waits for every queued write, then ends the thread; later writes happen at once again.
  static void Stop();
  static bool IsRunning();

  // QUEUED: through the thread when it runs; NOW: on the caller's thread in any case (a caller
  // whose next step depends on the result; call Flush first to keep the order).
  enum class When { QUEUED, NOW };

  // Queues a write of path; the result of the write when it is made at once (no thread, or
  // NOW), else true. failureLine is printed to stderr when the write fails.
  static bool Submit(const std::string& path, Render render, const std::string& failureLine,
                     When when = When::QUEUED);
  // Returns once every write queued so far has finished (at once when there is no thread).
  static void Flush();

  // The results of the writes finished since the last call, oldest first. Only the newest
  // RESULTS_KEPT are kept when nobody asks.
  static std::vector<Result> TakeResults();
  // Adds the outcome of storing a file elsewhere (the browser's storage behind the data
  // folder), told to the player as a write's.
  static void ReportResult(const Result& result);
  // Writes finished since the process started, failed ones included.
  static std::uint64_t FinishedWrites();
  static constexpr std::size_t RESULTS_KEPT = 64;
};

}  // namespace liftload
