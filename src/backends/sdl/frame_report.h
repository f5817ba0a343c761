#pragma once

#include <string>
#include <vector>

namespace liftload {

// Collects the time each of N frames took and sums them up in one line: median and
// 99th-percentile frame time, with the frames per second those times allow.
class FrameReport {
 public:
  explicit FrameReport(int frames);

  // False once the report has its N frames (later frames are ignored).
  bool Add(double seconds);
  bool complete() const { return static_cast<int>(times_.size()) >= frames_; }
  int count() const { return static_cast<int>(times_.size()); }

  // Nearest-rank percentile in seconds, p in 0..100; 0 when empty.
  double Percentile(double p) const;
  double Median() const { return Percentile(50.0); }
  // e.g. "frames 300 at 1080x1920: median 7.41 ms (135.0 fps), p99 9.87 ms (101.3 fps)"
  std::string Line(const std::string& what) const;

 private:
  int frames_;
  std::vector<double> times_;
};

}  // namespace liftload
