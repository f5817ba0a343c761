/*
 * Stores frame times up to a fixed number and sorts a copy on demand to find the percentiles it
 * prints.
 */
#include "backends/sdl/frame_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace liftload {

namespace {

double FramesPerSecond(double seconds) {
  return seconds > 0.0 ? 1.0 / seconds : 0.0;
}

}  // namespace

// A count of 0 or less becomes 1, so the report can still be completed.
FrameReport::FrameReport(int frames) : frames_(std::max(frames, 1)) {
  times_.reserve(static_cast<size_t>(frames_));
}

bool FrameReport::Add(double seconds) {
  if (complete()) {
    return false;
  }
  times_.push_back(seconds);
  // The last wanted time is stored and already answers false, so no extra frame is needed.
  return !complete();
}

double FrameReport::Percentile(double p) const {
  if (times_.empty()) {
    return 0.0;
  }
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest time that at least p percent of the frames do not exceed.
  double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  // Ranks count from 1: with 5 frames the median has rank ceil(2.5) = 3, which is index 2.
  size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameReport::Line(const std::string& what) const {
  double median = Median();
  double p99 = Percentile(99.0);
  return fmt::format("frames {}{}: median {:.2f} ms ({:.1f} fps), p99 {:.2f} ms ({:.1f} fps)",
                     count(), what.empty() ? "" : " " + what, median * 1000.0,
                     FramesPerSecond(median), p99 * 1000.0, FramesPerSecond(p99));
}

}  // namespace liftload
