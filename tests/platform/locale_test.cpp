/*
 * Pins down how numbers are written in a language and how that language is chosen. The format
 * cases name their language, so the environment of the machine cannot change them. The later tests
 * replace the locale variables and the language override, both shared by the whole process,
 * through a fixture that restores the variables and clears the override afterwards. The last test
 * joins the two halves by formatting without naming a language.
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace liftload {
namespace {

struct FormatCase {
  double value;
  int decimals;
  const char* language;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing parameter, so
// it has to stay in the namespace of FormatCase.
void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.value << " (" << c.decimals << " decimals, " << c.language << ")";
}

class LocaleFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LocaleFormat, WritesTheNumberAsThePlayerReadsIt) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(Locale::Format(c.value, c.decimals, c.language), c.expected)
      << c.value << " with " << c.decimals << " decimals in " << c.language;
}

// Grouping has to follow rounding: 999.95 at one decimal becomes 1000.0, which only then needs its
// separator and reads 1,000.0. The French cases group with U+202F, a narrow no-break space, and
// the unknown language "xx" gets the English separators.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleFormat,
    ::testing::Values(FormatCase{0.0, 0, "en", "0"}, FormatCase{1234.0, 0, "en", "1,234"},
                      FormatCase{999999999.0, 0, "en", "999,999,999"},
                      FormatCase{123.0, 0, "en", "123"}, FormatCase{1000.0, 0, "en", "1,000"},
                      FormatCase{123.0, 1, "en", "123.0"}, FormatCase{1034.6, 1, "en", "1,034.6"},
                      FormatCase{-30.0, 0, "en", "-30"},
                      // Halves go away from zero, not to even.
                      FormatCase{2.5, 0, "en", "3"}, FormatCase{-2.5, 0, "en", "-3"},
                      FormatCase{0.25, 1, "en", "0.3"}, FormatCase{-1234.5, 0, "en", "-1,235"},
                      FormatCase{9.5, 0, "en", "10"}, FormatCase{999.95, 1, "en", "1,000.0"},
                      // Read at 15 digits first: 0.15 is stored as 0.1499999..., still a half.
                      FormatCase{0.15, 1, "en", "0.2"}, FormatCase{0.05, 1, "en", "0.1"},
                      // A zero result carries no sign.
                      FormatCase{-0.04, 1, "en", "0.0"}, FormatCase{-0.4, 0, "en", "0"},
                      FormatCase{-0.0, 0, "en", "0"}, FormatCase{-0.05, 1, "en", "-0.1"},
                      // Separators of the language.
                      FormatCase{1234.5, 1, "ja", "1,234.5"},
                      FormatCase{1234.5, 1, "de", "1.234,5"},
                      FormatCase{1234567.0, 0, "fr", "1\u202f234\u202f567"},
                      FormatCase{1234.5, 1, "xx", "1,234.5"}));

TEST(LocaleFormatPrecision, FloatIsReadAtFloatPrecision) {
  // 0.35f is 0.3499999940...: at float precision it is the half it was meant to be.
  EXPECT_EQ(Locale::Format(0.35f, 1, "en"), "0.4");
  // Widened to double first, the value keeps its digits: 0.349999994... lies below the half even
  // when read at 15 digits, so it rounds down.
  EXPECT_EQ(Locale::Format(static_cast<double>(0.35f), 1, "en"), "0.3");
  EXPECT_EQ(Locale::Format(72.3f, 1, "en"), "72.3");
}

TEST(LocaleFormatPrecision, IntegersStayExact) {
  // A trip through float would turn this into 2,147,483,648.
  EXPECT_EQ(Locale::Format(2147483647, 0, "en"), "2,147,483,647");
  // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
  // have a wider type.
  EXPECT_EQ(Locale::Format(-2147483647 - 1, 0, "de"), "-2.147.483.648");
  EXPECT_EQ(Locale::Format(5, 1, "en"), "5.0");
}

// Sets the three locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment : public ::testing::Test {
 protected:
  // saved_ uses the same indices, so each old value goes back to the variable it came from.
  static constexpr std::array<const char*, 3> VARIABLES{"LC_ALL", "LC_MESSAGES", "LANG"};

  void SetUp() override {
    for (std::size_t i = 0; i < VARIABLES.size(); ++i) {
      const char* value = std::getenv(VARIABLES[i]);
      // Unset and empty are kept apart so that TearDown can restore either. The text is copied
      // because a later setenv may invalidate what getenv returned.
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    // A leftover override would win over the variables under test.
    Locale::SetLanguageOverride("");
  }

  void TearDown() override {
    for (std::size_t i = 0; i < VARIABLES.size(); ++i) {
      Put(VARIABLES[i], saved_[i]);
    }
    Locale::SetLanguageOverride("");
  }

  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  // Sets or unsets all three together, so nothing from the previous case or from the machine shows
  // through.
  void SetAll(std::optional<std::string> all, std::optional<std::string> messages,
              std::optional<std::string> lang) {
    Put("LC_ALL", all);
    Put("LC_MESSAGES", messages);
    Put("LANG", lang);
  }

 private:
  std::array<std::optional<std::string>, 3> saved_;
};

TEST_F(LocaleEnvironment, FirstNonEmptyVariableDecides) {
  struct Case {
    std::optional<std::string> all, messages, lang;
    const char* expected;
  };
  // An empty value is passed over, but "C" counts as set: with LC_ALL at "C" the Japanese LANG is
  // not consulted and the answer is "en". Territory and encoding are dropped, so "ja_JP.eucJP"
  // gives "ja", and capitals are lowered.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "ja_JP.UTF-8", "ja"},
      {std::nullopt, std::nullopt, std::nullopt, "en"},
      {"", "", "de_DE.UTF-8", "de"},
      {"C", std::nullopt, "ja_JP.UTF-8", "en"},
      {std::nullopt, "fr_FR", "ja_JP", "fr"},
      {"ja_JP.eucJP", "en_US", "de_DE", "ja"},
      {std::nullopt, std::nullopt, "POSIX", "en"},
      {std::nullopt, std::nullopt, "C.UTF-8", "en"},
      {std::nullopt, std::nullopt, "JA", "ja"},
  };
  for (const Case& c : cases) {
    SetAll(c.all, c.messages, c.lang);
    EXPECT_EQ(Locale::SystemLanguage(), c.expected)
        << c.all.value_or("-") << " " << c.messages.value_or("-") << " " << c.lang.value_or("-");
  }
}

TEST_F(LocaleEnvironment, OverrideWinsUntilCleared) {
  SetAll(std::nullopt, std::nullopt, "en_US.UTF-8");
  Locale::SetLanguageOverride("ja");
  EXPECT_EQ(Locale::SystemLanguage(), "ja");
  // The empty string means no override, so the variables decide again.
  Locale::SetLanguageOverride("");
  EXPECT_EQ(Locale::SystemLanguage(), "en");
}

TEST_F(LocaleEnvironment, FormatUsesTheSystemLanguage) {
  Locale::SetLanguageOverride("de");
  EXPECT_EQ(Locale::Format(1234.5, 1), "1.234,5");
  Locale::SetLanguageOverride("ja");
  EXPECT_EQ(Locale::Format(1234.5, 1), "1,234.5");
}

}  // namespace
}  // namespace liftload
