/*
 * Implements the steps that do not depend on a particular scene. Each handler checks its arguments
 * first, then acts through the runner, which injects input and advances the game frame by frame,
 * or inspects a UI element and compares. Handlers report through StepResult: Continue lets the
 * script go on, while Fail and Quit end it. A failed frame advance is passed straight back, so a
 * step stops as soon as the game does.
 */
#include "app/script_built_in_steps.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "app/script_runner.h"
#include "app/script_values.h"
#include "app/state_dump.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/key_event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_query.h"

namespace liftload {

namespace {

// The path argument of a step: one (possibly quoted) argument, or the whole rest of the line,
// so that names with blanks ("Scroll View") need no quotes.
std::string PathArgument(const ScriptStep& step) {
  // Joining args again would lose the exact blanks between the words; argumentText still has them.
  return step.args.size() == 1 ? step.args.front() : step.argumentText;
}

// Both bounds are inclusive. Callers test failed() and return the result as it is, so the usage
// text reaches the user unchanged.
StepResult ExpectArguments(const ScriptStep& step, std::size_t min, std::size_t max,
                           const char* usage) {
  if (step.args.size() < min || step.args.size() > max) {
    return StepResult::Fail(fmt::format("usage: {} {}", step.name, usage));
  }
  return StepResult::Continue();
}

// Appends in argument order and stops at the first bad one, so callers may index numbers only
// after a true; by then there is one number for each argument.
bool ParseNumbers(const ScriptStep& step, std::vector<float>& numbers, std::string& error) {
  for (const std::string& arg : step.args) {
    float value = 0.0f;
    if (!ScriptValues::ParseNumber(arg, value)) {
      error = fmt::format("not a number: {}", ScriptValues::Quoted(arg));
      return false;
    }
    numbers.push_back(value);
  }
  return true;
}

StepResult WaitStep(ScriptRunner& runner, const ScriptStep& step) {
  if (StepResult usage = ExpectArguments(step, 1, 1, "SECONDS"); usage.failed()) {
    return usage;
  }
  float seconds = 0.0f;
  if (!ScriptValues::ParseSeconds(step.args[0], seconds)) {
    return StepResult::Fail(fmt::format("not a number of seconds from 0 to {}: {}",
                                        ScriptValues::MAX_SECONDS,
                                        ScriptValues::Quoted(step.args[0])));
  }
  // Seconds become whole frames, rounded up: with a frame step of 0.02, "wait 0.05" advances 3
  // frames.
  return runner.AdvanceFrames(runner.FramesFor(seconds));
}

// Says when a tap on the element will probably not press it, without stopping the script: the
// tap goes through the real input path, and what happens is the game's to decide.
void NoteTapProblems(ScriptRunner& runner, const GameObject& element, const glm::vec2& centre) {
  // The tests run from the plainest cause to the subtlest and stop at the first that applies, so a
  // tap gets at most one note.
  std::string hidden = UIQuery::HiddenReason(element);
  if (!hidden.empty()) {
    runner.Note(
        fmt::format("{} is hidden ({}); tapping where it would be", element.Path(), hidden));
    return;
  }
  const Selectable* selectable = element.GetComponent<Selectable>();
  if (selectable != nullptr && !selectable->IsInteractable()) {
    runner.Note(element.Path() + " is not pressable");
    return;
  }
  const EventSystem* events = EventSystem::current();
  const GameObject* hit = events != nullptr ? events->RaycastUI(centre) : nullptr;
  // A hit on a child, such as a button's label, or on a parent is not taken as covering; only an
  // element outside the tapped one's own line of ancestors and descendants is. No hit at all gives
  // no note.
  if (hit != nullptr && !element.IsAncestorOrSelfOf(hit) && !hit->IsAncestorOrSelfOf(&element)) {
    runner.Note(fmt::format("{} is covered by {}", element.Path(), hit->Path()));
  }
}

// Unlike the expect steps, a hidden or unpressable element does not fail this one; only a path
// that does not resolve to one element, or the game stopping, does.
StepResult TapStep(ScriptRunner& runner, const ScriptStep& step) {
  if (step.args.empty()) {
    return StepResult::Fail("usage: tap PATH");
  }
  std::string error;
  GameObject* element = runner.FindElement(PathArgument(step), error);
  if (element == nullptr) {
    return StepResult::Fail(error);
  }
  // The centre is measured before any frame runs, and both press and release go there even if the
  // element moves in between.
  glm::vec2 centre = element->GetComponent<RectTransform>()->ScreenRect().center();
  NoteTapProblems(runner, *element, centre);
  return runner.TapAt(centre);
}

StepResult TapAtStep(ScriptRunner& runner, const ScriptStep& step) {
  if (StepResult usage = ExpectArguments(step, 2, 2, "X Y"); usage.failed()) {
    return usage;
  }
  std::vector<float> n;
  std::string error;
  if (!ParseNumbers(step, n, error)) {
    return StepResult::Fail(error);
  }
  // Exactly two numbers are present here, since ExpectArguments fixed the count and ParseNumbers
  // converted each of them.
  return runner.TapAt(StateDump::ToScreenPixels(runner.engine(), {n[0], n[1]}));
}

StepResult DragStep(ScriptRunner& runner, const ScriptStep& step) {
  if (StepResult usage = ExpectArguments(step, 4, 5, "X1 Y1 X2 Y2 [SECONDS]"); usage.failed()) {
    return usage;
  }
  std::vector<float> n;
  std::string error;
  if (!ParseNumbers(step, n, error)) {
    return StepResult::Fail(error);
  }
  // The fifth number is optional; without it the runner's default duration applies.
  float seconds = n.size() == 5 ? n[4] : ScriptRunner::DEFAULT_DRAG_SECONDS;
  // Zero is allowed: the drag then makes a single move straight to the end point.
  if (seconds < 0.0f) {
    return StepResult::Fail("a drag cannot take negative time");
  }
  if (seconds > ScriptValues::MAX_SECONDS) {
    return StepResult::Fail(
        fmt::format("a drag takes at most {} seconds", ScriptValues::MAX_SECONDS));
  }
  // Both end points go through the same conversion as tap-at, so one set of coordinates serves
  // both steps.
  const Engine& engine = runner.engine();
  return runner.Drag(StateDump::ToScreenPixels(engine, {n[0], n[1]}),
                     StateDump::ToScreenPixels(engine, {n[2], n[3]}), seconds);
}

StepResult KeyStep(ScriptRunner& runner, const ScriptStep& step) {
  if (step.args.empty()) {
    return StepResult::Fail("usage: key NAME [NAME...]");
  }
  // All names are resolved before the first key is pressed, so a wrong name at the end of the line
  // leaves the game untouched.
  std::vector<KeyEvent> keys;
  for (const std::string& name : step.args) {
    std::optional<KeyEvent> key = KeyEvent::FromName(name);
    if (!key) {
      return StepResult::Fail(fmt::format("no key {}", ScriptValues::Quoted(name)));
    }
    keys.push_back(*key);
  }
  // Each key gets a frame of its own, in the order written; three names advance the game by three
  // frames.
  for (const KeyEvent& key : keys) {
    if (StepResult result = runner.PressKey(key); result.failed()) {
      return result;
    }
  }
  return StepResult::Continue();
}

StepResult ExpectTextStep(ScriptRunner& runner, const ScriptStep& step) {
  if (step.args.empty()) {
    return StepResult::Fail("usage: expect-text PATH TEXT");
  }
  std::string error;
  // Only the first argument is the path here, because the rest of the line is the expected text; a
  // path with blanks must therefore be quoted.
  GameObject* element = runner.FindElement(step.args[0], error);
  if (element == nullptr) {
    return StepResult::Fail(error);
  }
  const Text* text = element->GetComponent<Text>();
  if (text == nullptr) {
    // A button's label often sits on a child object, so a child of that name is pointed out to the
    // script's author.
    std::string hint = element->Find("Text") != nullptr ? "; its child \"Text\" may be meant" : "";
    return StepResult::Fail(fmt::format("{} has no text{}", element->Path(), hint));
  }
  // The text is taken as written after the path, inner blanks and quotes included, and escapes are
  // resolved before the exact comparison. With no text given, the element's text must be empty.
  std::string expected = ScriptValues::Unescape(step.TextAfter(1));
  if (text->text != expected) {
    return StepResult::Fail(fmt::format("{}: expected {}, found {}", element->Path(),
                                        ScriptValues::Quoted(expected),
                                        ScriptValues::Quoted(text->text)));
  }
  return StepResult::Continue();
}

// Serves expect-visible and expect-hidden. The element has to exist in both cases: a path that
// finds nothing fails expect-hidden too.
StepResult ExpectShownStep(ScriptRunner& runner, const ScriptStep& step, bool shown) {
  if (step.args.empty()) {
    return StepResult::Fail(fmt::format("usage: {} PATH", step.name));
  }
  std::string error;
  GameObject* element = runner.FindElement(PathArgument(step), error);
  if (element == nullptr) {
    return StepResult::Fail(error);
  }
  std::string hidden = UIQuery::HiddenReason(*element);
  // HiddenReason returns an empty string for a visible element; otherwise its reason goes into the
  // message.
  if (shown && !hidden.empty()) {
    return StepResult::Fail(fmt::format("{} is hidden ({})", element->Path(), hidden));
  }
  if (!shown && hidden.empty()) {
    return StepResult::Fail(element->Path() + " is visible");
  }
  return StepResult::Continue();
}

StepResult DumpStep(ScriptRunner& runner, const ScriptStep& step) {
  if (step.args.empty()) {
    return StepResult::Fail("usage: dump FILE");
  }
  std::string error;
  // WriteFile fills error when it returns false, and that text becomes the step's failure.
  if (!runner.stateDump().WriteFile(PathArgument(step), error)) {
    return StepResult::Fail(error);
  }
  return StepResult::Continue();
}

StepResult ScreenshotStep(ScriptRunner& runner, const ScriptStep& step) {
  if (step.args.empty()) {
    return StepResult::Fail("usage: screenshot FILE");
  }
  Device& device = runner.device();
  // Takes the picture of a frame built here, without stepping the game, so a screenshot does not
  // change the frame count.
  if (!device.Screenshot(runner.engine().BuildFrame(), PathArgument(step))) {
    return StepResult::Fail("screenshot needs the desktop build");
  }
  return StepResult::Continue();
}

// Ends the script early with success; RunText reacts to the Quit result by asking the device to
// stop, and later lines do not run.
StepResult QuitStep(ScriptRunner& runner, const ScriptStep& step) {
  (void)runner;
  if (!step.args.empty()) {
    return StepResult::Fail("usage: quit");
  }
  return StepResult::Quit();
}

}  // namespace

// The two visibility steps share one handler, and the lambdas fix which state each expects.
void ScriptBuiltInSteps::Register(ScriptRunner& runner) {
  runner.RegisterStep("wait", WaitStep);
  runner.RegisterStep("tap", TapStep);
  runner.RegisterStep("tap-at", TapAtStep);
  runner.RegisterStep("drag", DragStep);
  runner.RegisterStep("key", KeyStep);
  runner.RegisterStep("expect-text", ExpectTextStep);
  runner.RegisterStep("expect-visible", [](ScriptRunner& r, const ScriptStep& step) {
    return ExpectShownStep(r, step, true);
  });
  runner.RegisterStep("expect-hidden", [](ScriptRunner& r, const ScriptStep& step) {
    return ExpectShownStep(r, step, false);
  });
  runner.RegisterStep("dump", DumpStep);
  runner.RegisterStep("screenshot", ScreenshotStep);
  runner.RegisterStep("quit", QuitStep);
}

}  // namespace liftload
