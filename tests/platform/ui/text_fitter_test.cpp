/*
 * Checks how text is broken into lines and how its font size is reduced to fit a box. A simple
 * measurer replaces real fonts, so every width is a count of characters times a fraction of the
 * size and the expected breaks can be worked out by hand. The wrap cases call BreakLines at a
 * fixed size. The Fit tests then combine breaking with shrinking under different rules, and look
 * at the chosen size, the lines and whether the result fits.
 */
#include "platform/ui/text_fitter.h"

#include <gtest/gtest.h>

#include "platform/ui/text_measurer.h"
#include "platform/ui/utf8.h"

namespace liftload {
namespace {

using Lines = std::vector<std::string>;

// Half an em for a Latin character, a full em for a Japanese one; lines one em apart.
class MonospaceMeasurer : public TextMeasurer {
 public:
  // Decodes first, so a Japanese character of several bytes counts once. Bold is ignored and
  // changes no width.
  float LineWidth(std::string_view line, int fontSize, bool) override {
    float em = 0.0f;
    for (char32_t c : Utf8::Decode(line)) {
      // Kana and full-width punctuation lie above this code point and count as a full em; Latin
      // letters, digits and spaces lie below it.
      em += c >= 0x2E80 ? 1.0f : 0.5f;
    }
    return em * static_cast<float>(fontSize);
  }
  float LineHeight(int fontSize, bool) override { return static_cast<float>(fontSize); }
};

struct WrapCase {
  std::string name;
  std::string text;
  // A width of 0 turns wrapping off, leaving only the hard breaks.
  float width;  // at size 10: a Latin character is 5 wide, a Japanese one 10
  Lines lines;
};

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksWhereTheLanguageAllows) {
  MonospaceMeasurer measurer;
  EXPECT_EQ(TextFitter::BreakLines(GetParam().text, GetParam().width, 10, false, measurer),
            GetParam().lines);
}

// In the closing mark case three characters fill the 30, but the mark would then begin the next
// line, so the character before it moves down as well. In the load label the first 7 characters
// take 35 and the remaining 9 take 45, so each part fits in 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    ::testing::Values(
        WrapCase{"FitsOnOneLine", "two words", 45.0f, {"two words"}},
        WrapCase{"EnglishBreaksAtSpaces", "one two three", 40.0f, {"one two", "three"}},
        WrapCase{"SpacesHangAtTheEnd", "one   two", 20.0f, {"one", "two"}},
        WrapCase{"HardBreaksKept", "a\nb c", 100.0f, {"a", "b c"}},
        WrapCase{"LongWordCutBetweenLetters", "abcdefgh", 20.0f, {"abcd", "efgh"}},
        WrapCase{
            "LoadLabelBreaksAfterTheSlash", "185.8 / 1,185.8kg", 50.0f, {"185.8 /", "1,185.8kg"}},
        WrapCase{"JapaneseBreaksBetweenAnyTwo", "あいうえお", 30.0f, {"あいう", "えお"}},
        WrapCase{"ClosingMarkNeverStartsALine", "あいう。えお", 30.0f, {"あい", "う。え", "お"}},
        WrapCase{"OpeningMarkNeverEndsALine", "あい「うえ」", 30.0f, {"あい", "「う", "え」"}},
        WrapCase{"ExclamationStaysWithItsWord",
                 "ステージ50 クリア！",
                 60.0f,
                 {"ステージ50", "クリア！"}},
        // Zero-width spaces mark the phrases of a Japanese text: lines break between them.
        WrapCase{"MarkedJapaneseBreaksBetweenPhrases",
                 "ドラッグ\u200Bして\u200B乗せる",
                 50.0f,
                 {"ドラッグ", "して乗せる"}},
        WrapCase{"APhraseWiderThanTheLineBreaksWhereJapaneseMay",
                 "ドラッグ\u200Bする",
                 30.0f,
                 {"ドラッ", "グする"}},
        WrapCase{"MarksAreNeverPartOfALine", "あ\u200Bい\u200B", 100.0f, {"あい"}},
        WrapCase{"MarksLeftOutOfUnwrappedLinesToo", "あ\u200Bい\nう", 0.0f, {"あい", "う"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// A paragraph shrinks before it breaks inside a marked phrase: "ドラッグ" stays one word.
TEST(TextFitterTest, ShrinksRatherThanBreakingAMarkedPhrase) {
  MonospaceMeasurer measurer;
  // The marked phrase is 4 em wide: 32 at size 8, too wide for 30, but 28 at size 7. Breaking
  // inside it would have kept size 10.
  const TextLayout layout = TextFitter::Fit("ドラッグ\u200Bする", {30.0f, 100.0f}, 10, false,
                                            TextFitRules{true, 5, false}, measurer);
  EXPECT_TRUE(layout.fits);
  EXPECT_EQ(layout.fontSize, 7);
  EXPECT_EQ(layout.lines, (Lines{"ドラッグ", "する"}));
}

TEST(TextFitterTest, ShrinksBeforeWrappingWhenAskedAndStopsAtTheSmallestSize) {
  MonospaceMeasurer measurer;
  // Shrink if needed, but not below 10, and try a smaller size before wrapping. The paragraph test
  // below differs only in the last flag.
  TextFitRules rules{true, 10, true};
  // 17 characters: 170 wide at 20, 85 at 10.
  TextLayout shrunk =
      TextFitter::Fit("185.8 / 1,185.8kg", {120.0f, 60.0f}, 20, false, rules, measurer);
  EXPECT_EQ(shrunk.lines, Lines{"185.8 / 1,185.8kg"});
  EXPECT_EQ(shrunk.fontSize, 14);  // 17 * 7 = 119
  EXPECT_TRUE(shrunk.fits);

  // Even at the smallest size the single line is 85 wide, more than 80, so now it has to wrap.
  TextLayout wrapped =
      TextFitter::Fit("185.8 / 1,185.8kg", {80.0f, 60.0f}, 20, false, rules, measurer);
  EXPECT_EQ(wrapped.lines, (Lines{"185.8 /", "1,185.8kg"}));
  EXPECT_LE(wrapped.width, 80.0f);
  EXPECT_LE(wrapped.height, 60.0f);
  EXPECT_TRUE(wrapped.fits);
}

TEST(TextFitterTest, ParagraphWrapsFirstAndShrinksOnlyWhenTooTall) {
  MonospaceMeasurer measurer;
  TextFitRules rules{true, 10, false};
  TextLayout roomy =
      TextFitter::Fit("one two three four", {80.0f, 100.0f}, 20, false, rules, measurer);
  // At 20 a character is 10 wide: "one two" takes 70, while "three four" would take 100 and is
  // split. Three lines are 60 high, well within 100, so nothing shrinks.
  EXPECT_EQ(roomy.fontSize, 20);
  EXPECT_EQ(roomy.lines, (Lines{"one two", "three", "four"}));

  TextLayout tight =
      TextFitter::Fit("one two three four", {80.0f, 40.0f}, 20, false, rules, measurer);
  EXPECT_LT(tight.fontSize, 20);
  EXPECT_LE(tight.height, 40.0f);
  EXPECT_TRUE(tight.fits);
}

TEST(TextFitterTest, WithoutRulesTheTextIsLeftAsItIsAndOverflowIsReported) {
  MonospaceMeasurer measurer;
  // Default rules neither wrap nor shrink: 15 characters at 5 each stay one line of 75 in a box 20
  // wide.
  TextLayout layout = TextFitter::Fit("too wide for it", {20.0f, 10.0f}, 10, false, {}, measurer);
  EXPECT_EQ(layout.fontSize, 10);
  EXPECT_EQ(layout.lines, Lines{"too wide for it"});
  EXPECT_FALSE(layout.fits);
}

TEST(TextFitterTest, NothingFitsAtTheSmallestSizeGivesTheSmallestSizeWrapped) {
  MonospaceMeasurer measurer;
  // At size 10 four letters fill a line, so ten letters need three lines, 30 high in a box of 10.
  // The caller still gets a usable layout, with fits telling that it overflows.
  TextLayout layout =
      TextFitter::Fit("abcdefghij", {20.0f, 10.0f}, 20, false, {true, 10, true}, measurer);
  EXPECT_EQ(layout.fontSize, 10);
  EXPECT_FALSE(layout.fits);
  EXPECT_EQ(layout.lines, (Lines{"abcd", "efgh", "ij"}));
}

}  // namespace
}  // namespace liftload
