// Text without a window: runs by font coverage, UTF-8 decoding, and SDL_ttf rasterising with
// the installed fonts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/font_set.h"
#include "backends/sdl/text_rasterizer.h"
#include "backends/sdl/text_run_splitter.h"
#include "platform/ui/utf8.h"

namespace liftload {
namespace {

// Face 0 has ASCII only; face 1 has everything but "X".
bool FakeCoverage(int face, char32_t c) {
  // U+00E9 lies above 0x80 and so needs face 1, while a blank is covered by both faces. That
  // overlap lets the cases tell a blank kept in its run from one sent back to face 0.
  return face == 0 ? c < 0x80 : c != U'X';
}

struct SplitCase {
  std::string text;
  std::vector<TextRun> runs;
};

class TextRunSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TextRunSplit, EachCharacterGoesToTheFirstFaceWithItsGlyph) {
  EXPECT_EQ(TextRunSplitter::Split(GetParam().text, 2, FakeCoverage), GetParam().runs);
}

// In "60 kg 重さ" the second blank ends the face 0 run, and in "ステージ 3" the blank stays with face 1
// though face 0 has it too. A text that is empty, or nothing but a break mark, gives no runs at
// all rather than one empty run.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextRunSplit,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"STAGE 12", {{"STAGE 12", 0}}},
                      SplitCase{"重さ", {{"重さ", 1}}},
                      SplitCase{"60 kg 重さ", {{"60 kg ", 0}, {"重さ", 1}}},
                      // Blanks stay in the run they are in, whichever face comes next.
                      SplitCase{"荷物 の 重さ", {{"荷物 の 重さ", 1}}},
                      SplitCase{"ステージ 3", {{"ステージ ", 1}, {"3", 0}}},
                      SplitCase{"é!", {{"é", 1}, {"!", 0}}},
                      // Break marks (zero-width spaces) are neither measured nor drawn.
                      SplitCase{"重\u200Bさ", {{"重さ", 1}}}, SplitCase{"\u200B", {}}));

TEST(TextRunSplitterTest, NoFaceHasTheGlyphFallsBackToTheFirstFace) {
  // No face takes either letter, yet both must come out, joined in one run of face 0, so that no
  // text is lost.
  auto none = [](int, char32_t) { return false; };
  EXPECT_EQ(TextRunSplitter::Split("ab", 2, none), (std::vector<TextRun>{{"ab", 0}}));
}

struct DecodeCase {
  std::string bytes;
  std::u32string codepoints;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, DecodesValidAndReplacesMalformedBytes) {
  EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().codepoints);
}

// The valid cases take one to four bytes: C3 A9 gives 3 * 64 + 0x29 = 0xE9. Malformed input is not
// replaced evenly: the cut sequence and the overlong one give a mark for each byte, the three
// bytes of the surrogate a single mark. In the last case z is no hex digit, so it ends the \x80
// escape and stays a letter.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
                         ::testing::Values(DecodeCase{"A", U"A"}, DecodeCase{"\xC3\xA9", U"\u00E9"},
                                           DecodeCase{"\xE9\x87\x8D", U"\u91CD"},
                                           DecodeCase{"\xF0\x9F\x98\x80", U"\U0001F600"},
                                           DecodeCase{"\xE9\x87", U"\uFFFD\uFFFD"},  // cut short
                                           DecodeCase{"\xC0\xAF", U"\uFFFD\uFFFD"},  // overlong
                                           DecodeCase{"\xED\xA0\x80", U"\uFFFD"},    // surrogate
                                           DecodeCase{"a\x80z",
                                                      U"a\uFFFDz"}));  // stray continuation

TEST(TextRunSplitterTest, EncodingRoundTripsEveryLength) {
  // One character for each encoded length, from one byte to four. Decode is checked against fixed
  // bytes above, so a round trip is enough to check Encode.
  for (char32_t c : {U'A', U'\u00E9', U'\u91CD', U'\U0001F600'}) {
    const std::string bytes = Utf8::Encode(std::u32string(1, c));
    EXPECT_EQ(Utf8::Decode(bytes), std::u32string(1, c));
  }
}

// The real fonts, as the desktop draws with them.
class InstalledFontsTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can use fonts_ without
  // a null check. Warnings fail as well, since a set with a face missing could not give the glyphs
  // expected here.
  void SetUp() override {
    std::string whyNot;
    std::vector<std::string> warnings;
    fonts_ = FontSet::Open(whyNot, warnings);
    if (!fonts_) {
      FAIL() << whyNot;
    }
    if (!warnings.empty()) {
      FAIL() << warnings.front();
    }
  }

  // Columns that hold any ink.
  static int InkedColumns(const TextBitmap& bitmap, int fromX, int toX) {
    int columns = 0;
    for (int x = fromX; x < toX; ++x) {
      for (int y = 0; y < bitmap.height; ++y) {
        // Alpha above half counts as ink, so the faint edges of smoothed glyphs do not.
        if (bitmap.At(x, y) > 128) {
          ++columns;
          break;
        }
      }
    }
    return columns;
  }
  static int FirstInkedRow(const TextBitmap& bitmap) {
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        if (bitmap.At(x, y) > 128) {
          return y;
        }
      }
    }
    // -1 tells a blank bitmap from ink in row 0, which is why PixelSizeScalesTheText asks for at
    // least 0.
    return -1;
  }

  std::unique_ptr<FontSet> fonts_;
};

TEST_F(InstalledFontsTest, JapaneseGlyphsComeFromTheFallbackFace) {
  // Split and Get take bold before the size, Rasterize the size before bold; a swapped bool and
  // int would still compile.
  EXPECT_EQ(fonts_->Split("60 kg 重さ", false, 32),
            (std::vector<TextRun>{{"60 kg ", FontSet::LATIN}, {"重さ", FontSet::JAPANESE}}));
  EXPECT_EQ(fonts_->Split("ステージ", true, 32),
            (std::vector<TextRun>{{"ステージ", FontSet::JAPANESE}}));
}

TEST_F(InstalledFontsTest, ABreakMarkTakesNoRoom) {
  TextRasterizer rasterizer(*fonts_);
  const TextBitmap plain = rasterizer.Rasterize("ドラッグして", 40, false, 0.0f);
  const TextBitmap marked = rasterizer.Rasterize("ドラッグ\u200Bして", 40, false, 0.0f);
  EXPECT_EQ(marked.width, plain.width);
  EXPECT_EQ(marked.height, plain.height);
}

TEST_F(InstalledFontsTest, MixedTextIsInkedAlongTheWholeLine) {
  TextRasterizer rasterizer(*fonts_);
  TextBitmap bitmap = rasterizer.Rasterize("AB 重さ", 40, false, 0.0f);
  ASSERT_GT(bitmap.width, 0);
  // Both halves carry glyphs: the Latin run on the left, the Japanese run on the right.
  EXPECT_GT(InkedColumns(bitmap, 0, bitmap.width / 3), 10);
  EXPECT_GT(InkedColumns(bitmap, bitmap.width * 2 / 3, bitmap.width), 10);
}

TEST_F(InstalledFontsTest, RunsOfBothFacesShareOneBaseline) {
  TextRasterizer rasterizer(*fonts_);
  // "工" and "E" both stand on the baseline with flat feet: their lowest ink rows match.
  TextBitmap mixed = rasterizer.Rasterize("E工", 48, false, 0.0f);
  ASSERT_GT(mixed.width, 0);
  // Rows count down from the top, so the search starts at the last one and the first hit is the
  // lowest ink.
  auto lowestInk = [&mixed](int fromX, int toX) {
    for (int y = mixed.height - 1; y >= 0; --y) {
      for (int x = fromX; x < toX; ++x) {
        if (mixed.At(x, y) > 128) {
          return y;
        }
      }
    }
    return -1;
  };
  int latinWidth = rasterizer.Rasterize("E", 48, false, 0.0f).width;
  EXPECT_NEAR(lowestInk(0, latinWidth), lowestInk(latinWidth, mixed.width), 2);
}

TEST_F(InstalledFontsTest, LineBreaksStackLinesAlignedAsAsked) {
  TextRasterizer rasterizer(*fonts_);
  TextBitmap one = rasterizer.Rasterize("WWWW", 30, false, 0.0f);
  TextBitmap left = rasterizer.Rasterize("WWWW\nI", 30, false, 0.0f);
  TextBitmap right = rasterizer.Rasterize("WWWW\nI", 30, false, 1.0f);
  EXPECT_EQ(left.width, one.width);
  // Exactly two equal lines, which lets inkInSecondLine start at height / 2.
  EXPECT_EQ(left.height, one.height * 2);
  auto inkInSecondLine = [](const TextBitmap& b, int fromX, int toX) {
    int count = 0;
    for (int y = b.height / 2; y < b.height; ++y) {
      for (int x = fromX; x < toX; ++x) {
        count += b.At(x, y) > 128 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(inkInSecondLine(left, 0, left.width / 4), 0);
  EXPECT_EQ(inkInSecondLine(left, left.width * 3 / 4, left.width), 0);
  EXPECT_EQ(inkInSecondLine(right, 0, right.width / 4), 0);
  EXPECT_GT(inkInSecondLine(right, right.width * 3 / 4, right.width), 0);
}

TEST_F(InstalledFontsTest, PixelSizeScalesTheText) {
  TextRasterizer rasterizer(*fonts_);
  TextBitmap small = rasterizer.Rasterize("Lift Load", 20, true, 0.5f);
  TextBitmap large = rasterizer.Rasterize("Lift Load", 80, true, 0.5f);
  // 80 / 20 gives 4; the tolerance, a ratio of 3.6 to 4.4, leaves room for widths rounded to whole
  // pixels. The cast keeps the division from being done in integers.
  EXPECT_NEAR(static_cast<double>(large.width) / small.width, 4.0, 0.4);
  EXPECT_GE(FirstInkedRow(small), 0);
  EXPECT_TRUE(rasterizer.Rasterize("", 20, false, 0.0f).alpha.empty());
}

// One face serves every size: a text drawn after texts of other sizes (and of the other face, and
// bold) comes out exactly as from a set that never drew anything else.
TEST_F(InstalledFontsTest, ATextIsTheSameWhateverSizesCameBefore) {
  struct Text {
    std::string text;
    int pixelSize;
    bool bold;
  };
  const std::vector<Text> texts = {{"Lift Load", 150, true}, {"60 kg 重さ", 19, false},
                                   {"Start", 45, true},      {"ステージ 12", 38, true},
                                   {"Lift Load", 23, true},  {"60 kg 重さ", 72, false}};
  TextRasterizer rasterizer(*fonts_);
  // The second round draws the first text after all the other sizes, 150 right after 72, where the
  // first round found the set unused.
  for (int round = 0; round < 2; ++round) {
    for (const Text& text : texts) {
      std::string whyNot;
      std::vector<std::string> warnings;
      std::unique_ptr<FontSet> fresh = FontSet::Open(whyNot, warnings);
      ASSERT_NE(fresh, nullptr) << whyNot;
      TextBitmap expected =
          TextRasterizer(*fresh).Rasterize(text.text, text.pixelSize, text.bold, 0.5f);
      TextBitmap drawn = rasterizer.Rasterize(text.text, text.pixelSize, text.bold, 0.5f);
      EXPECT_EQ(drawn.width, expected.width) << text.text << " at " << text.pixelSize;
      EXPECT_EQ(drawn.height, expected.height) << text.text << " at " << text.pixelSize;
      EXPECT_EQ(drawn.alpha, expected.alpha) << text.text << " at " << text.pixelSize;
    }
  }
  // Equal pointers for 20 and 90 mean the size is set on a shared face, which is the state the
  // loop above would catch leaking from one text into the next.
  EXPECT_EQ(fonts_->Get(FontSet::LATIN, true, 20), fonts_->Get(FontSet::LATIN, true, 90))
      << "one open face per file and style";
}

// The UI's measurer and the window's texts ask for the fonts apart; while one holds them the
// other gets the same faces, each size opened once.
TEST(FontSetTest, TheSharedSetIsOneWhileHeldAndOpenedAgainAfter) {
  std::string whyNot;
  std::vector<std::string> warnings;
  std::shared_ptr<FontSet> first = FontSet::Shared(whyNot, warnings);
  if (!first) {
    FAIL() << whyNot;
  }
  // A vector of its own, so that equality shows the second call reported the warnings itself.
  std::vector<std::string> againWarnings;
  std::shared_ptr<FontSet> again = FontSet::Shared(whyNot, againWarnings);
  EXPECT_EQ(again, first);
  EXPECT_EQ(againWarnings, warnings) << "each asker hears of a missing face";
  EXPECT_EQ(again->Get(FontSet::LATIN, false, 20), first->Get(FontSet::LATIN, false, 20));
  // The weak pointer watches without owning. Once both holders let go it must have expired, so
  // Shared itself may not keep an owning pointer; a holder elsewhere in the process would fail
  // this too.
  std::weak_ptr<FontSet> gone = first;
  first.reset();
  again.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_NE(FontSet::Shared(whyNot, warnings), nullptr);
}

TEST(FontSetTest, MissingFontMessageNamesThePackageInOneLine) {
  std::string message = FontSet::MissingMessage(FontSet::Japanese());
  EXPECT_NE(message.find("fonts-ipafont-gothic"), std::string::npos);
  EXPECT_NE(message.find(FontSet::Japanese().path), std::string::npos);
  EXPECT_EQ(message.find('\n'), std::string::npos);
  // Checked for a second font too, so a message with one fixed package name would fail.
  EXPECT_NE(FontSet::MissingMessage(FontSet::LatinRegular()).find("fonts-dejavu-core"),
            std::string::npos);
}

}  // namespace
}  // namespace liftload
