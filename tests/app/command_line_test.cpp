/*
 * Feeds argument lists to CommandLine::Parse and checks what comes back: the options, the exit
 * code and the text on stderr. A rejected list must leave the options empty and give exit code 2;
 * help and version give 0. Each list begins with the program name, as argv does. Messages are
 * compared whole, so new wording in the parser has to be repeated here.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace liftload {
namespace {

struct BadArgs {
  std::vector<std::string> args;
};

class CommandLineRejects : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineRejects, ExitsWithTwo) {
  ParseResult result = CommandLine::Parse(GetParam().args);
  EXPECT_FALSE(result.options.has_value());
  EXPECT_EQ(result.exitCode, 2);
}

// The numeric rows sit just past a limit or are not plain digits: 4294967296 is 2^32, one more
// than 32 unsigned bits hold, and 1000000001 is one above the maximum that RangeMessageIsShort
// quotes. /proc/version is a regular file, so it can be neither the data directory nor the parent
// of one. A name of 300 letters exceeds the 255 bytes that common Linux file systems allow.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRejects,
    ::testing::Values(
        BadArgs{{"liftload", "--frames", "-3"}}, BadArgs{{"liftload", "--frames", "ten"}},
        BadArgs{{"liftload", "--lang", "fr"}}, BadArgs{{"liftload", "--window", "540by960"}},
        BadArgs{{"liftload", "--seed", "x"}}, BadArgs{{"liftload", "--no-such-option"}},
        BadArgs{{"liftload", "--frames", "9223372036854775808"}},
        BadArgs{{"liftload", "--frames", "1000000001"}}, BadArgs{{"liftload", "--frames", "1e3"}},
        BadArgs{{"liftload", "--frames", ""}}, BadArgs{{"liftload", "--seed", "4294967296"}},
        BadArgs{{"liftload", "--report-frames", "0"}}, BadArgs{{"liftload", "--data-dir", ""}},
        BadArgs{{"liftload", "--data-dir", "/proc/version"}},
        BadArgs{{"liftload", "--data-dir", "/proc/version/d"}},
        BadArgs{{"liftload", "--data-dir", "/tmp/" + std::string(300, 'n')}}));

// The one line a bad value gives names the option and the range as a person writes it.
TEST(CommandLine, RangeMessageIsShort) {
  ::testing::internal::CaptureStderr();
  // 2^63 does not fit a signed 64-bit integer, yet the answer must be the ordinary range message
  // and not a separate one about overflow.
  CommandLine::Parse({"liftload", "--frames", "9223372036854775808"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "liftload: --frames takes a whole number from 0 to 1000000000 (see --help)\n");
}

// The word after an option that takes a value is another option: the value is missing, and the
// message says so about the option that lacks it.
TEST(CommandLine, AMissingValueIsToldAsMissing) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // In the last case -x follows --data-dir: a leading dash is enough for the word not to be taken
  // as a directory name.
  const Case cases[] = {
      {{"liftload", "--lang", "--frames", "3"}, "liftload: --lang needs a value (see --help)\n"},
      {{"liftload", "--headless", "--script", "--lang", "en"},
       "liftload: --script needs a value (see --help)\n"},
      {{"liftload", "--data-dir", "-x"}, "liftload: --data-dir needs a value (see --help)\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    ParseResult result = CommandLine::Parse(c.args);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_FALSE(result.options.has_value());
  }
  ParseResult flagThenOption = CommandLine::Parse({"liftload", "--headless", "--frames", "3"});
  ASSERT_TRUE(flagThenOption.options.has_value()) << "a flag takes no value";
}

TEST(CommandLine, DataDirThatCanBeMadeIsTaken) {
  ParseResult result = CommandLine::Parse({"liftload", "--data-dir", "/tmp/liftload-none/a/b"});
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->dataDir, "/tmp/liftload-none/a/b");
}

TEST(CommandLine, ReadsEveryOption) {
  ParseResult result = CommandLine::Parse({"liftload", "--headless", "--data-dir", "/tmp/d",
                                           "--external-dir", "/tmp/e", "--frames", "12", "--seed",
                                           "7", "--lang", "ja", "--window", "1080x1920"});
  // ASSERT and not EXPECT, because the next line dereferences the optional, which is undefined
  // when it is empty.
  ASSERT_TRUE(result.options.has_value());
  const Options& o = *result.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.externalDir, "/tmp/e");
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.lang, "ja");
  EXPECT_EQ(o.windowWidth, 1080);
  EXPECT_EQ(o.windowHeight, 1920);
}

TEST(CommandLine, HelpAndVersionExitZero) {
  EXPECT_EQ(CommandLine::Parse({"liftload", "--help"}).exitCode, 0);
  EXPECT_EQ(CommandLine::Parse({"liftload", "--version"}).exitCode, 0);
}

}  // namespace
}  // namespace liftload
