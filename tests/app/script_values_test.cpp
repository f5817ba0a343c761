/*
 * Checks how script arguments become numbers, first at the parsers and then through whole scripts.
 * The parser tests feed texts straight to ScriptValues and look at the returned flag and the out
 * parameter. The last test registers four sets of steps on one runner, runs short scripts and
 * compares the complete error text, so any change to a usage message has to be made here too.
 */
#include "app/script_values.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/collection_script_steps.h"
#include "app/demo_script_steps.h"
#include "app/hint_script_steps.h"
#include "app/script_runner.h"
#include "app/stage_script_steps.h"
#include "platform/ui/ui_fixture.h"

namespace liftload {
namespace {

TEST(ScriptValues, WholeNumbersAreWholeAndWithinInt) {
  struct Case {
    const char* text;
    bool whole;
    int value;
  };
  // The two cases around 2147483647 pin the upper limit of int exactly. A parser going through
  // float would fail them, since float rounds 2147483647 up to 2147483648.
  for (const Case& c :
       {Case{"3", true, 3}, Case{"-3.0", true, -3}, Case{"2147483647", true, 2147483647},
        Case{"0.7", false, 0}, Case{"1e30", false, 0}, Case{"-1e30", false, 0},
        Case{"2147483648", false, 0}, Case{"nan", false, 0}, Case{"inf", false, 0},
        Case{"", false, 0}, Case{"3x", false, 0}}) {
    // Starts at 0 for each case, so a refused text must leave 0 behind, not a half-read number
    // such as the 3 of "3x".
    int value = 0;
    EXPECT_EQ(ScriptValues::ParseInteger(c.text, value), c.whole) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(ScriptValues, OptionalSecondsHaveOneRule) {
  // Index 1 is where SECONDS may stand: {"a"} ends before it and yields the default 7, while {"a",
  // "1", "2"} goes on past it and is refused.
  auto parse = [](std::vector<std::string> args, float& seconds) {
    ScriptStep step;
    step.args = std::move(args);
    return ScriptValues::ParseOptionalSeconds(step, 1, 7.0f, seconds);
  };
  float seconds = 0.0f;
  EXPECT_TRUE(parse({"a"}, seconds));
  EXPECT_EQ(seconds, 7.0f) << "absent: the step's own default";
  EXPECT_TRUE(parse({"a", "3600"}, seconds));
  EXPECT_EQ(seconds, 3600.0f);
  EXPECT_FALSE(parse({"a", "3600.5"}, seconds)) << "over the cap";
  EXPECT_FALSE(parse({"a", "1e30"}, seconds));
  EXPECT_FALSE(parse({"a", "-1"}, seconds));
  EXPECT_FALSE(parse({"a", "1", "2"}, seconds)) << "SECONDS is the last argument";
}

// Every step of the game's scripts refuses a number it cannot take before it looks at the
// scene, naming the line.
TEST(ScriptStepValues, BadNumbersAreRefusedNamingTheLine) {
  UIFixture ui;
  ScriptRunner runner(ui.engine, ui.device);
  std::ostringstream output;
  runner.SetOutput(output);
  StageScriptSteps::Register(runner);
  HintScriptSteps::Register(runner);
  CollectionScriptSteps::Register(runner);
  DemoScriptSteps::Register(runner);
  struct Case {
    const char* script;
    const char* output;
  };
  const Case cases[] = {
      {"wait 0\nexpect-tab 0.7\n",
       "script:2: expect-tab: usage: expect-tab N (a whole number from 0)\n"},
      {"expect-tab 1e30\n", "script:1: expect-tab: usage: expect-tab N (a whole number from 0)\n"},
      {"expect-tab -1\n", "script:1: expect-tab: usage: expect-tab N (a whole number from 0)\n"},
      {"wait-demo queue 1e9 1e30\n",
       "script:1: wait-demo: usage: wait-demo queue|lobby|alive|crowd N [SECONDS] (N a whole "
       "number from 0, SECONDS from 0 to 3600)\n"},
      {"wait-demo queue 4 3601\n",
       "script:1: wait-demo: usage: wait-demo queue|lobby|alive|crowd N [SECONDS] (N a whole "
       "number from 0, SECONDS from 0 to 3600)\n"},
      {"wait-demo queue 0.5\n",
       "script:1: wait-demo: usage: wait-demo queue|lobby|alive|crowd N [SECONDS] (N a whole "
       "number from 0, SECONDS from 0 to 3600)\n"},
      {"wait-demo stopped 1e30\n",
       "script:1: wait-demo: usage: wait-demo stopped [SECONDS] (SECONDS from 0 to 3600)\n"},
      {"wait-demo queue 4 30\n", "script:1: wait-demo: the scene has no demo\n"},
  };
  for (const Case& c : cases) {
    // The stream is shared by all cases; without emptying it, each comparison would also see the
    // earlier messages.
    output.str("");
    EXPECT_EQ(1, runner.RunText(c.script)) << c.script;
    EXPECT_EQ(output.str(), c.output) << c.script;
  }
  EXPECT_EQ(ui.engine.frameCount(), 0) << "no bad value made the game run";
}

}  // namespace
}  // namespace liftload
