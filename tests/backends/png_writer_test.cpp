/*
 * Writes a small picture with PngWriter and reads it back through PngImage, then checks which
 * input is refused and that rows are flipped in place. The tests share one 3 by 2 sample of 24
 * bytes, 12 to a row.
 */
#include "backends/sdl/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/temp_dir.h"

#include "png_reader.h"

namespace liftload {
namespace {

using Pixels = std::vector<std::uint8_t>;

// Three columns, two rows: red green blue over white grey black.
Pixels Sample() {
  return {255, 0,   0,   255, 0,   255, 0,   255, 0, 0, 255, 255,
          255, 255, 255, 255, 128, 128, 128, 255, 0, 0, 0,   255};
}

TEST(PngWriterTest, WritesPixelsThatReadBackUnchanged) {
  testing::TempDir dir;
  std::string path = dir.File("out.png");
  ASSERT_TRUE(PngWriter::Write(path, 3, 2, Sample()));
  testing::PngImage image = testing::PngImage::Read(path);
  EXPECT_EQ(image.rgba, Sample());
  // The bytes alone would not tell 3 by 2 from 2 by 3.
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
}

TEST(PngWriterTest, RefusesPixelsThatDoNotMatchTheSize) {
  testing::TempDir dir;
  // 4 by 2 needs 32 bytes and the sample has 24. The next picture matches its size of nothing and
  // is refused all the same; the last fails because its directory does not exist.
  EXPECT_FALSE(PngWriter::Write(dir.File("a.png"), 4, 2, Sample()));
  EXPECT_FALSE(PngWriter::Write(dir.File("b.png"), 0, 0, {}));
  EXPECT_FALSE(PngWriter::Write(dir.File("missing/c.png"), 3, 2, Sample()));
}

TEST(PngWriterTest, FlipRowsTurnsBottomUpIntoTopDown) {
  const Pixels sample = Sample();
  Pixels pixels = sample;
  PngWriter::FlipRows(pixels, 3, 2);
  // The second row's 12 bytes now come first.
  Pixels expected(sample.begin() + 12, sample.end());
  expected.insert(expected.end(), sample.begin(), sample.begin() + 12);
  EXPECT_EQ(pixels, expected);
  PngWriter::FlipRows(pixels, 3, 2);
  EXPECT_EQ(pixels, sample);
}

}  // namespace
}  // namespace liftload
