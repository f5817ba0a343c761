/*
 * Runs short scripts through ScriptRunner against a small UI and checks the return value, the
 * output and what the UI did. A script's lines are checked before its first step runs; then the
 * steps go in order until one fails or quits. The return value is 0 for success, 1 for a bad line
 * or a failed step, and 2 when the script file itself is refused. The buttons write into one
 * message text, which thus tells whose click got through. Output adds up over several runs in a
 * test, so it is emptied before a further message is compared whole.
 */
#include "app/script_runner.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/temp_dir.h"
#include "platform/ui/ui_fixture.h"

namespace liftload {
namespace {

using Events = std::vector<std::string>;

// A title panel with a start button that writes into a message text, a locked button, a hidden
// button, and a pickable box in the scene behind the lower part of the screen.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest() : runner(ui.engine, ui.device) {
    runner.SetOutput(output);
    // The panel's centre lies 500 above the screen's and it is 800 high, so on the 1920 high
    // screen it covers y 60 to 860. The screen centre, 540 960, stays free of it, and a pointer
    // there reaches the box.
    title = &ui.Element("TitleUI", nullptr, {1080, 800}, {0, 500});
    title->AddComponent<Image>();
    message = &ui.Label("Message", title, "");
    message->GetComponent<RectTransform>()->Place({0.5f, 1}, {800, 100}, {0, -60});
    start = &ui.MakeButton("ButtonStart", title, {0, -200});
    ui.Label("Text", &start->gameObject(), "START");
    start->onClick.AddListener([this] { message->text = "started"; });
    Button& locked = ui.MakeButton("ButtonLocked", title, {-300, 100});
    locked.interactable = false;
    // The locked and the hidden button have listeners too, so that a press which wrongly got
    // through would show in the message.
    locked.onClick.AddListener([this] { message->text = "locked pressed"; });
    Button& hidden = ui.MakeButton("ButtonHidden", title, {300, 100});
    hidden.gameObject().SetActive(false);
    hidden.onClick.AddListener([this] { message->text = "hidden pressed"; });
    box = &ui.PickableBox("Box").AddComponent<PointerRecorder>();
  }

  int Run(const std::string& script) { return runner.RunText(script); }

  // Must stay above runner: members are constructed in this order, and runner is given the engine
  // and the device of ui.
  UIFixture ui;
  ScriptRunner runner;
  std::ostringstream output;
  GameObject* title = nullptr;
  Text* message = nullptr;
  Button* start = nullptr;
  PointerRecorder* box = nullptr;
};

// Elements are named both by the full path from the canvas and by its ending alone. The comment
// line and the empty line are passed over.
TEST_F(ScriptRunnerTest, TapOnAButtonChangesTheTextThatIsExpected) {
  EXPECT_EQ(0, Run("# start the game\n"
                   "\n"
                   "expect-text Canvas/TitleUI/ButtonStart/Text START\n"
                   "tap ButtonStart\n"
                   "expect-text Message started\n"))
      << output.str();
  EXPECT_EQ("", output.str());
}

TEST_F(ScriptRunnerTest, FailedExpectationExitsNonZeroNamingTheLineAndWhatWasFound) {
  EXPECT_EQ(1, Run("wait 0.1\n"
                   "expect-text Message started\n"
                   "tap ButtonStart\n"));
  // Lines count from 1, and the message gives the full path although the script wrote only
  // Message.
  EXPECT_EQ("script:2: expect-text: Canvas/TitleUI/Message: expected \"started\", found \"\"\n",
            output.str());
  EXPECT_EQ("", message->text);  // the steps after the failure did not run
}

// A tap that cannot land is a note and not a failure, so the script still returns 0. expect-text
// without a text expects an empty one.
TEST_F(ScriptRunnerTest, TapOnAHiddenOrUnpressableButtonDoesNothing) {
  EXPECT_EQ(0, Run("tap ButtonLocked\n"
                   "tap ButtonHidden\n"
                   "expect-text Message\n"))
      << output.str();
  EXPECT_NE(std::string::npos, output.str().find("script:1: note: "
                                                 "Canvas/TitleUI/ButtonLocked is not pressable"));
  EXPECT_NE(std::string::npos, output.str().find("script:2: note: Canvas/TitleUI/ButtonHidden is "
                                                 "hidden (inactive: Canvas/TitleUI/ButtonHidden)"));
}

TEST_F(ScriptRunnerTest, WithTheEventSystemOffNothingReacts) {
  ui.events->SetEnabled(false);
  EXPECT_EQ(0, Run("tap ButtonStart\n"
                   "tap-at 540 960\n"
                   "drag 540 960 700 960\n"
                   "expect-text Message\n"))
      << output.str();
  EXPECT_TRUE(box->events.empty());
}

TEST_F(ScriptRunnerTest, WithScenePickingOffTheUIStillReactsAndTheSceneDoesNot) {
  ui.raycaster->SetEnabled(false);
  EXPECT_EQ(0, Run("tap-at 540 960\n"
                   "tap ButtonStart\n"
                   "expect-text Message started\n"))
      << output.str();
  EXPECT_TRUE(box->events.empty());
}

TEST_F(ScriptRunnerTest, DragDeliversBeginDragDragAndEndDragWhileDragging) {
  EXPECT_EQ(0, Run("drag 540 960 600 960 0.1\n")) << output.str();
  // 0.1 seconds at 60 frames a second are 6 frames, hence 6 drag events after the begin. On
  // release the order is up, click, end: the click arrives even after a drag, so a receiver that
  // treats the two differently has to tell them apart itself.
  Events expected{"down", "begin*"};
  expected.insert(expected.end(), 6, "drag*");  // 6 frames of moves, the first one begins
  expected.insert(expected.end(), {"up*", "click*", "end*"});
  EXPECT_EQ(expected, box->events);
  EXPECT_EQ(glm::vec2(600, 960), box->last.position);
}

TEST_F(ScriptRunnerTest, StepNamingNoElementOrSeveralFailsWithWhatItFound) {
  struct Case {
    const char* script;
    const char* output;
  };
  // A name has to match whole parts of the path: Start does not find ButtonStart and only brings
  // it up as similar.
  const Case cases[] = {
      {"tap ButtonStrat\n",
       "script:1: tap: no UI element \"ButtonStrat\"; similar: Canvas/TitleUI/ButtonStart\n"},
      {"tap Canvas/Nothing\n", "script:1: tap: no UI element \"Canvas/Nothing\"\n"},
      {"expect-visible Start\n",
       "script:1: expect-visible: no UI element \"Start\"; similar: "
       "Canvas/TitleUI/ButtonStart\n"},
      {"\nexpect-text Text START\n",
       "script:2: expect-text: \"Text\" names 3 UI elements, 2 of them shown: "
       "Canvas/TitleUI/ButtonStart/Text, Canvas/TitleUI/ButtonLocked/Text, "
       "Canvas/TitleUI/ButtonHidden/Text; give more of the path\n"},
  };
  // With the label of ButtonStart these make three elements named Text. The one under ButtonHidden
  // is inactive through its parent, so the message counts 2 as shown.
  ui.Label("Text", &ui.canvasObject->Find("TitleUI/ButtonLocked")->transform().gameObject(), "");
  ui.Label("Text", ui.canvasObject->Find("TitleUI/ButtonHidden"), "");
  for (const Case& c : cases) {
    output.str("");
    EXPECT_EQ(1, Run(c.script)) << c.script;
    EXPECT_EQ(c.output, output.str());
  }
}

// Two elements end in ButtonStart, but one has an inactive parent. An ending is ambiguous only
// when it leaves more than one shown element, as Text does in the test above.
TEST_F(ScriptRunnerTest, EndingNamingOneShownElementAmongHiddenOnesTakesTheShownOne) {
  GameObject& other = ui.Element("StageSelectUI", nullptr, {1080, 400}, {0, -600});
  other.SetActive(false);
  Button& otherStart = ui.MakeButton("ButtonStart", &other, {0, 0});
  otherStart.onClick.AddListener([this] { message->text = "wrong one"; });
  EXPECT_EQ(0, Run("tap ButtonStart\nexpect-text Message started\n")) << output.str();
}

TEST_F(ScriptRunnerTest, VisibilityExpectationsSayWhyAnElementIsHidden) {
  EXPECT_EQ(0, Run("expect-visible TitleUI/ButtonStart\nexpect-hidden ButtonHidden\n"))
      << output.str();
  title->GetComponent<Image>()->color.a = 0.0f;
  EXPECT_EQ(1, Run("expect-visible Canvas/TitleUI\n"));
  EXPECT_EQ("script:1: expect-visible: Canvas/TitleUI is hidden (alpha 0)\n", output.str());
  output.str("");
  title->SetActive(false);
  EXPECT_EQ(1, Run("expect-visible ButtonStart\n"));
  // The reason names the inactive ancestor, not the button, whose own object is still active.
  EXPECT_EQ(
      "script:1: expect-visible: Canvas/TitleUI/ButtonStart is hidden (inactive: "
      "Canvas/TitleUI)\n",
      output.str());
}

TEST_F(ScriptRunnerTest, BadLineIsReportedBeforeAnyStepRuns) {
  EXPECT_EQ(1, Run("wait 1\ntap ButtonStart\ntpa ButtonStart\n"));
  EXPECT_EQ("script:3: tpa: unknown step\n", output.str());
  // The first step alone would have moved 60 frames, so a count of 0 shows that the bad third line
  // stopped the script before it began.
  EXPECT_EQ(0, ui.engine.frameCount());
  EXPECT_EQ("", message->text);
}

TEST_F(ScriptRunnerTest, WrongArgumentsFailWithTheUsage) {
  struct Case {
    const char* script;
    const char* output;
  };
  // 1e9 and inf read as numbers but lie outside 0 to 3600, and get the same message as a word.
  // Control bytes taken from the script are printed as \x escapes, so the message stays readable
  // and sends no codes to the terminal.
  const Case cases[] = {
      {"wait\n", "script:1: wait: usage: wait SECONDS\n"},
      {"wait soon\n", "script:1: wait: not a number of seconds from 0 to 3600: \"soon\"\n"},
      {"wait -1\n", "script:1: wait: not a number of seconds from 0 to 3600: \"-1\"\n"},
      {"wait 1e9\n", "script:1: wait: not a number of seconds from 0 to 3600: \"1e9\"\n"},
      {"drag 0 0 1 1 1e9\n", "script:1: drag: a drag takes at most 3600 seconds\n"},
      {"wait 1e30\n", "script:1: wait: not a number of seconds from 0 to 3600: \"1e30\"\n"},
      {"wait inf\n", "script:1: wait: not a number of seconds from 0 to 3600: \"inf\"\n"},
      {"t\x01p\x1b[2J x\n", "script:1: t\\x01p\\x1b[2J: unknown step\n"},
      {"tap-at 1 \x7f\n", "script:1: tap-at: not a number: \"\\x7f\"\n"},
      {"tap-at 10\n", "script:1: tap-at: usage: tap-at X Y\n"},
      {"drag 1 2 3 x\n", "script:1: drag: not a number: \"x\"\n"},
      {"quit now\n", "script:1: quit: usage: quit\n"},
      {"tap \"Canvas/Title\n", "script:1: tap: a quote is not closed\n"},
  };
  for (const Case& c : cases) {
    output.str("");
    EXPECT_EQ(1, Run(c.script)) << c.script;
    EXPECT_EQ(c.output, output.str());
  }
}

TEST_F(ScriptRunnerTest, WaitAdvancesWholeFramesOfTheFixedStep) {
  struct Case {
    const char* seconds;
    int frames;
  };
  // At 60 frames a second 0.01 seconds are 0.6 of a frame and must give 1, so the count may not
  // simply be cut off; 0 seconds give none.
  for (const Case& c : {Case{"1", 60}, Case{"0.5", 30}, Case{"0.01", 1}, Case{"0", 0}}) {
    // The engine keeps counting across the runs of this loop, so each case compares the
    // difference.
    std::int64_t before = ui.engine.frameCount();
    EXPECT_EQ(0, Run(std::string("wait ") + c.seconds + "\n"));
    EXPECT_EQ(c.frames, ui.engine.frameCount() - before) << c.seconds;
  }
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptSuccessfullyAndStopsTheDevice) {
  EXPECT_EQ(0, Run("quit\ntap ButtonStart\n"));
  EXPECT_EQ("", message->text);
  // The quit reaches beyond the script: the engine refuses a further step, which is how a main
  // loop would learn of it.
  EXPECT_FALSE(ui.engine.Step());
}

TEST_F(ScriptRunnerTest, ScreenshotNeedsTheDesktopBuild) {
  EXPECT_EQ(1, Run("screenshot shot.png\n"));
  // The word comes twice because the runner puts the line number and the step's name before the
  // step's own message.
  EXPECT_EQ("script:1: screenshot: screenshot needs the desktop build\n", output.str());
}

TEST_F(ScriptRunnerTest, DumpWritesEveryUIElementWithItsStateAndScreenRectangle) {
  liftload::testing::TempDir dir;
  // An added section supplies a key and a function that writes its value; here it must come out as
  // the last entry of the dump.
  runner.stateDump().AddSection("stage", [](JsonWriter& json) { json.Int(42); });
  EXPECT_EQ(0, Run("wait 0.5\ndump " + dir.File("state.json") + "\n")) << output.str();
  std::string json = liftload::testing::ReadFile(dir.File("state.json"));
  // Fragments searched for one by one, some cut off before the rectangle. Screen coordinates start
  // at the top left: the start button's centre is at 540 660 and it is 300 by 120, so its corner
  // is 540 - 150 = 390 and 660 - 60 = 600.
  for (const char* line :
       {"\"frame\": 30,", "\"screen\": {\"w\": 1080, \"h\": 1920},",
        "{\"path\": \"Canvas/TitleUI/ButtonStart\", \"visible\": true, \"text\": null, "
        "\"pressable\": true, \"on\": null, \"rect\": {\"x\": 390, \"y\": 600, \"w\": 300, "
        "\"h\": 120}}",
        "{\"path\": \"Canvas/TitleUI/ButtonStart/Text\", \"visible\": true, \"text\": "
        "\"START\", \"pressable\": false,",
        "{\"path\": \"Canvas/TitleUI/ButtonLocked\", \"visible\": true, \"text\": null, "
        "\"pressable\": false,",
        "{\"path\": \"Canvas/TitleUI/ButtonHidden\", \"visible\": false,", "\"stage\": 42\n}"}) {
    EXPECT_NE(std::string::npos, json.find(line)) << line << "\nin\n" << json;
  }
}

// Ties the rectangles to the taps: the centre, 390 + 150 = 540 and 600 + 60 = 660, goes into
// tap-at without any conversion.
TEST_F(ScriptRunnerTest, TapOnTheCentreOfADumpedRectanglePressesThatElement) {
  Rect rect = start->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(0, Run(fmt::format("tap-at {} {}\nexpect-text Message started\n",
                               rect.x + rect.width / 2, rect.y + rect.height / 2)))
      << output.str();
}

TEST_F(ScriptRunnerTest, RegisteredStepsJoinTheTable) {
  std::vector<std::string> seen;
  runner.RegisterStep("say", [&seen](ScriptRunner& r, const ScriptStep& step) {
    // args holds the words with their quotes removed, while TextAfter(1) gives the raw rest of the
    // line after the first argument: the double space inside it stays, the blanks around it go.
    seen.push_back(step.TextAfter(1) + "|" + step.args.front());
    return r.AdvanceFrames(2);
  });
  EXPECT_EQ(0, Run("say \"two words\"  and  the rest \n")) << output.str();
  EXPECT_EQ((std::vector<std::string>{"and  the rest|two words"}), seen);
  EXPECT_EQ(2, ui.engine.frameCount());
}

TEST_F(ScriptRunnerTest, ExpectedTextMayHoldLineBreaks) {
  message->text = "two\nlines";
  // The script holds a backslash and an n, which expect-text reads as a line break. The failure
  // message writes the break the same way, so it stays on one line.
  EXPECT_EQ(0, Run("expect-text Message two\\nlines\n")) << output.str();
  EXPECT_EQ(1, Run("expect-text Message two lines\n"));
  EXPECT_EQ(
      "script:1: expect-text: Canvas/TitleUI/Message: expected \"two lines\", found "
      "\"two\\nlines\"\n",
      output.str());
}

TEST_F(ScriptRunnerTest, AnOverlongLineFailsBeforeAnyStepRuns) {
  // The x's alone fill the limit of 4096, so the 4 bytes of the step name and its space make the
  // line too long.
  EXPECT_EQ(1, Run("wait 1\ntap " + std::string(ScriptParser::MAX_LINE_BYTES, 'x') + "\n"));
  EXPECT_EQ(output.str(), "script:2: tap: the line is longer than 4096 bytes\n");
  EXPECT_EQ(0, ui.engine.frameCount());
}

TEST_F(ScriptRunnerTest, AScriptOverTheSizeLimitIsRefused) {
  liftload::testing::TempDir dir;
  const std::string path = dir.File("long.script");
  // One byte over the limit. The result is 2 with the size message, so the size is judged before
  // the single line of 1048577 bytes is looked at as a line.
  liftload::testing::WriteFile(path, std::string(ScriptRunner::MAX_SCRIPT_BYTES + 1, '#'));
  EXPECT_EQ(2, runner.Run(path));
  EXPECT_EQ(output.str(),
            "script: " + path + " holds more than 1048576 bytes; a script may hold at most that\n");
}

// A FIFO would block the run in open() until a writer came, a device such as /dev/zero give
// bytes without end: neither is opened for reading, and the file is named.
TEST_F(ScriptRunnerTest, AFifoOrADeviceIsRefusedNamingTheFile) {
  liftload::testing::TempDir dir;
  const std::string fifo = dir.File("steps");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    output.str("");
    // Nobody writes to the FIFO, so a runner that opened it for plain reading would hang here and
    // not fail.
    EXPECT_EQ(2, runner.Run(path));
    EXPECT_EQ(output.str(),
              "script: " + path + " is a directory, FIFO, socket or device, not a file\n");
  }
  EXPECT_EQ(0, ui.engine.frameCount());
}

TEST_F(ScriptRunnerTest, ALeadingByteOrderMarkIsSkipped) {
  // A hex escape takes in as many hex digits as follow it. The t ends it here, but a script
  // starting with a letter from a to f, such as drag, would need the literal split in two.
  EXPECT_EQ(0, Run("\xEF\xBB\xBFtap ButtonStart\n")) << output.str();
  EXPECT_EQ("started", message->text);
  // On the second line the mark becomes part of the step's word, which is then unknown.
  EXPECT_EQ(1, Run("wait 0\n\xEF\xBB\xBFtap ButtonStart\n")) << "only at the very start";
}

TEST_F(ScriptRunnerTest, MissingScriptFileIsAnError) {
  EXPECT_EQ(2, runner.Run("no-such-dir/none.script"));
  EXPECT_EQ("script: cannot read no-such-dir/none.script\n", output.str());
}

}  // namespace
}  // namespace liftload
