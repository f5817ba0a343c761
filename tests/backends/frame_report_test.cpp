/*
 * Feeds frame times to FrameReport and checks the percentiles and the summary line. A report is
 * made for a fixed number of frames, takes times in seconds and ignores those that come after it
 * is complete.
 */
#include "backends/sdl/frame_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace liftload {
namespace {

FrameReport Filled(const std::vector<double>& milliseconds) {
  // Sized to the list, so every time given is taken.
  FrameReport report(static_cast<int>(milliseconds.size()));
  for (double ms : milliseconds) {
    report.Add(ms / 1000.0);
  }
  return report;
}

struct PercentileCase {
  std::vector<double> milliseconds;
  double percentile;
  double expectedMs;
};

class FrameReportPercentile : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(FrameReportPercentile, NearestRankOfTheSortedTimes) {
  const PercentileCase& c = GetParam();
  // The way to seconds and back may round, which the tolerant comparison allows for.
  EXPECT_DOUBLE_EQ(Filled(c.milliseconds).Percentile(c.percentile) * 1000.0, c.expectedMs);
}

// The rank is percentile / 100 times the count, rounded up and at least 1: 50 of four times is
// rank 2, so 20, and 99 of ten is 9.9, so the tenth.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameReportPercentile,
    ::testing::Values(PercentileCase{{16, 17, 15}, 50, 16},  // order of arrival does not matter
                      PercentileCase{{10, 20, 30, 40}, 50, 20}, PercentileCase{{5}, 99, 5},
                      // One slow frame in a hundred is the 99th percentile; two are above it.
                      PercentileCase{std::vector<double>(99, 10.0), 99, 10},
                      PercentileCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 99, 10},
                      PercentileCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9},
                      PercentileCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 1},
                      PercentileCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 100, 10}));

TEST(FrameReportTest, StopsTakingFramesOnceComplete) {
  FrameReport report(3);
  EXPECT_TRUE(report.Add(0.010));
  EXPECT_TRUE(report.Add(0.010));
  // The result tells whether more frames are wanted, so the third is taken although it returns
  // false. The slow fourth is dropped and leaves the maximum at 0.010.
  EXPECT_FALSE(report.Add(0.010));
  EXPECT_TRUE(report.complete());
  EXPECT_FALSE(report.Add(1.0));
  EXPECT_EQ(report.count(), 3);
  EXPECT_DOUBLE_EQ(report.Percentile(100), 0.010);
}

TEST(FrameReportTest, EmptyReportIsZero) {
  FrameReport report(10);
  EXPECT_EQ(report.Median(), 0.0);
  EXPECT_EQ(report.Percentile(99), 0.0);
}

TEST(FrameReportTest, OneLineWithMedianAndPercentileInMillisecondsAndFps) {
  std::vector<double> ms(99, 10.0);
  ms.push_back(40.0);
  ms.push_back(50.0);
  std::string line = Filled(ms).Line("at 1080x1920");
  // Of 101 times the median is the 51st, 10 ms. The 99th percentile is rank 99.99, rounded up to
  // 100, so 40 ms, or 1000 / 40 = 25 fps; the 50 ms frame lies above it.
  EXPECT_EQ(line, "frames 101 at 1080x1920: median 10.00 ms (100.0 fps), p99 40.00 ms (25.0 fps)");
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace liftload
