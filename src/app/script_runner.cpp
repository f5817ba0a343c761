#include "app/script_runner.h"

#include "app/script_parser.h"
#include "app/state_dump.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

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

constexpr std::size_t MAX_LISTED = 8;

// "\n" in an expected text stands for a line break, "\\" for a backslash.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      out += text[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Shows a text on one line, with its line breaks as "\n", in quotes.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return out + "\"";
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Edits (insert, delete, replace) that turn one text into the other.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A name the script may have meant: it holds the wanted name, or is a typo or two away.
bool LooksLike(std::string_view name, std::string_view wanted) {
  std::string lowerName = Lower(name);
  std::string lowerWanted = Lower(wanted);
  return lowerName.find(lowerWanted) != std::string::npos ||
         EditDistance(lowerName, lowerWanted) <= std::max<std::size_t>(1, lowerWanted.size() / 4);
}

std::string LastName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ListPaths(const std::vector<GameObject*>& elements) {
  std::string list;
  for (std::size_t i = 0; i < elements.size() && i < MAX_LISTED; ++i) {
    list += (i > 0 ? ", " : "") + elements[i]->Path();
  }
  if (elements.size() > MAX_LISTED) {
    list += fmt::format(" and {} more", elements.size() - MAX_LISTED);
  }
  return list;
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject* object) {
  for (; object != nullptr; object = object->parent()) {
    if (object == &ancestor) {
      return true;
    }
  }
  return false;
}

// The path argument of a step: one (possibly quoted) argument, or the whole rest of the line,
// so that names with blanks ("Scroll View") need no quotes.
std::string PathArgument(const ScriptStep& step) {
  return step.args.size() == 1 ? step.args.front() : step.argumentText;
}

StepResult ExpectArguments(const ScriptStep& step, std::size_t min, std::size_t max,
                           const char* usage) {
  if (step.args.size() < min || step.args.size() > max) {
    return StepResult::Fail(fmt::format("usage: {} {}", step.name, usage));
  }
  return StepResult::Continue();
}

bool ParseNumbers(const ScriptStep& step, std::vector<float>& numbers, std::string& error) {
  for (const std::string& arg : step.args) {
    float value = 0.0f;
    if (!ScriptRunner::ParseNumber(arg, value)) {
      error = fmt::format("not a number: {}", Quoted(arg));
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
  if (!ScriptRunner::ParseSeconds(step.args[0], seconds)) {
    return StepResult::Fail(fmt::format("not a number of seconds from 0 to {}: {}",
                                        ScriptRunner::MAX_SECONDS, Quoted(step.args[0])));
  }
  return runner.AdvanceFrames(runner.FramesFor(seconds));
}

// Says when a tap on the element will probably not press it, without stopping the script: the
// tap goes through the real input path, and what happens is the game's to decide.
void NoteTapProblems(ScriptRunner& runner, const GameObject& element, const glm::vec2& centre) {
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
  if (hit != nullptr && !IsAncestorOrSelf(element, hit) && !IsAncestorOrSelf(*hit, &element)) {
    runner.Note(fmt::format("{} is covered by {}", element.Path(), hit->Path()));
  }
}

StepResult TapStep(ScriptRunner& runner, const ScriptStep& step) {
  if (step.args.empty()) {
    return StepResult::Fail("usage: tap PATH");
  }
  std::string error;
  GameObject* element = runner.FindElement(PathArgument(step), error);
  if (element == nullptr) {
    return StepResult::Fail(error);
  }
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
  float seconds = n.size() == 5 ? n[4] : ScriptRunner::DEFAULT_DRAG_SECONDS;
  if (seconds < 0.0f) {
    return StepResult::Fail("a drag cannot take negative time");
  }
  if (seconds > ScriptRunner::MAX_SECONDS) {
    return StepResult::Fail(
        fmt::format("a drag takes at most {} seconds", ScriptRunner::MAX_SECONDS));
  }
  const Engine& engine = runner.engine();
  return runner.Drag(StateDump::ToScreenPixels(engine, {n[0], n[1]}),
                     StateDump::ToScreenPixels(engine, {n[2], n[3]}), seconds);
}

StepResult KeyStep(ScriptRunner& runner, const ScriptStep& step) {
  if (step.args.empty()) {
    return StepResult::Fail("usage: key NAME [NAME...]");
  }
  std::vector<KeyEvent> keys;
  for (const std::string& name : step.args) {
    std::optional<KeyEvent> key = KeyEvent::FromName(name);
    if (!key) {
      return StepResult::Fail(fmt::format("no key {}", Quoted(name)));
    }
    keys.push_back(*key);
  }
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
  GameObject* element = runner.FindElement(step.args[0], error);
  if (element == nullptr) {
    return StepResult::Fail(error);
  }
  const Text* text = element->GetComponent<Text>();
  if (text == nullptr) {
    std::string hint = element->Find("Text") != nullptr ? "; its child \"Text\" may be meant" : "";
    return StepResult::Fail(fmt::format("{} has no text{}", element->Path(), hint));
  }
  std::string expected = Unescape(step.TextAfter(1));
  if (text->text != expected) {
    return StepResult::Fail(fmt::format("{}: expected {}, found {}", element->Path(),
                                        Quoted(expected), Quoted(text->text)));
  }
  return StepResult::Continue();
}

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
  if (!device.Screenshot(PathArgument(step))) {
    return StepResult::Fail("screenshot needs the desktop build");
  }
  return StepResult::Continue();
}

StepResult QuitStep(ScriptRunner& runner, const ScriptStep& step) {
  (void)runner;
  if (!step.args.empty()) {
    return StepResult::Fail("usage: quit");
  }
  return StepResult::Quit();
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, Device& device)
    : engine_(engine), device_(device), stateDump_(engine), out_(&std::cerr) {
  RegisterBuiltInSteps();
}

void ScriptRunner::RegisterBuiltInSteps() {
  RegisterStep("wait", WaitStep);
  RegisterStep("tap", TapStep);
  RegisterStep("tap-at", TapAtStep);
  RegisterStep("drag", DragStep);
  RegisterStep("key", KeyStep);
  RegisterStep("expect-text", ExpectTextStep);
  RegisterStep("expect-visible", [](ScriptRunner& runner, const ScriptStep& step) {
    return ExpectShownStep(runner, step, true);
  });
  RegisterStep("expect-hidden", [](ScriptRunner& runner, const ScriptStep& step) {
    return ExpectShownStep(runner, step, false);
  });
  RegisterStep("dump", DumpStep);
  RegisterStep("screenshot", ScreenshotStep);
  RegisterStep("quit", QuitStep);
}

void ScriptRunner::RegisterStep(const std::string& name, StepHandler handler) {
  steps_[name] = std::move(handler);
}

bool ScriptRunner::HasStep(const std::string& name) const {
  return steps_.contains(name);
}

int ScriptRunner::Run(const std::string& scriptPath) {
  std::ifstream file(scriptPath, std::ios::binary);
  if (!file) {
    *out_ << "script: cannot read " << ScriptParser::EscapeControls(scriptPath) << "\n";
    return 2;
  }
  // Read as a stream, never more than the limit allows, so that /dev/zero or a FIFO cannot
  // fill the memory.
  std::string text;
  char buffer[16384];
  while (text.size() <= MAX_SCRIPT_BYTES && file.read(buffer, sizeof buffer).gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  if (text.size() > MAX_SCRIPT_BYTES) {
    *out_ << fmt::format("script: {} holds more than {} bytes; a script may hold at most that\n",
                         ScriptParser::EscapeControls(scriptPath), MAX_SCRIPT_BYTES);
    return 2;
  }
  if (file.bad()) {
    *out_ << "script: cannot read " << ScriptParser::EscapeControls(scriptPath) << "\n";
    return 2;
  }
  return RunText(text);
}

int ScriptRunner::RunText(const std::string& script) {
  std::vector<ScriptStep> steps;
  if (!Parse(script, steps)) {
    return 1;
  }
  for (const ScriptStep& step : steps) {
    currentLine_ = step.line;
    StepResult result;
    try {
      result = steps_.at(step.name)(*this, step);
    } catch (const std::exception& error) {
      result = StepResult::Fail(fmt::format("the game failed: {}", error.what()));
    }
    if (result.kind == StepResult::Kind::Fail) {
      Report(step.line, step.name, result.message);
      return 1;
    }
    if (result.kind == StepResult::Kind::Quit) {
      device_.RequestStop();
      return 0;
    }
  }
  return 0;
}

// Checks every line before the first step runs, so that a typo at the end of a long script is
// reported at once.
bool ScriptRunner::Parse(const std::string& script, std::vector<ScriptStep>& steps) {
  ScriptParser::Error error;
  if (!ScriptParser::Parse(
          script, [this](const std::string& name) { return steps_.contains(name); }, steps,
          error)) {
    Report(error.line, error.step, error.message);
    return false;
  }
  return true;
}

void ScriptRunner::Report(int line, const std::string& step, const std::string& message) const {
  *out_ << fmt::format("script:{}: {}: {}\n", line, ScriptParser::EscapeControls(step),
                       ScriptParser::EscapeControls(message));
}

void ScriptRunner::Note(const std::string& message) const {
  *out_ << fmt::format("script:{}: note: {}\n", currentLine_,
                       ScriptParser::EscapeControls(message));
}

int ScriptRunner::FramesFor(float seconds) const {
  float step = device_.step();
  if (!(seconds > 0.0f) || step <= 0.0f) {
    return 0;
  }
  // Steps check their seconds against MAX_SECONDS; the bound here only keeps the conversion
  // defined whatever a caller passes.
  seconds = std::min(seconds, MAX_SECONDS);
  // The small allowance keeps 1 s at 60 frames despite rounding in the division.
  const float frames = std::ceil(seconds / step - 1e-3f);
  return frames >= 2.0e9f ? 2'000'000'000 : static_cast<int>(frames);
}

StepResult ScriptRunner::AdvanceFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (!engine_.Step()) {
      return StepResult::Fail(fmt::format("the game stopped at frame {}", engine_.frameCount()));
    }
  }
  return StepResult::Continue();
}

StepResult ScriptRunner::TapAt(const glm::vec2& screen) {
  device_.InjectPointer({PointerEvent::Type::Down, screen});
  if (StepResult result = AdvanceFrames(1); result.failed()) {
    return result;
  }
  device_.InjectPointer({PointerEvent::Type::Up, screen});
  return AdvanceFrames(1);
}

StepResult ScriptRunner::PressKey(const KeyEvent& key) {
  device_.InjectKey(key);
  return AdvanceFrames(1);
}

StepResult ScriptRunner::Drag(const glm::vec2& from, const glm::vec2& to, float seconds) {
  int moves = std::max(1, FramesFor(seconds));
  device_.InjectPointer({PointerEvent::Type::Down, from});
  if (StepResult result = AdvanceFrames(1); result.failed()) {
    return result;
  }
  for (int i = 1; i <= moves; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(moves);
    device_.InjectPointer({PointerEvent::Type::Move, glm::mix(from, to, t)});
    if (StepResult result = AdvanceFrames(1); result.failed()) {
      return result;
    }
  }
  device_.InjectPointer({PointerEvent::Type::Up, to});
  return AdvanceFrames(1);
}

GameObject* ScriptRunner::FindElement(const std::string& path, std::string& error) const {
  UIQuery::Match match = UIQuery::Find(engine_.scene(), path);
  if (match.element != nullptr) {
    return match.element;
  }
  if (!match.matches.empty()) {
    error = fmt::format("\"{}\" names {} UI elements, {} of them shown: {}; give more of the path",
                        path, match.matches.size(),
                        std::count_if(match.matches.begin(), match.matches.end(),
                                      [](const GameObject* e) { return UIQuery::IsVisible(*e); }),
                        ListPaths(match.matches));
    return nullptr;
  }
  std::vector<GameObject*> similar;
  std::string wanted = LastName(path);
  for (GameObject* element : UIQuery::Elements(engine_.scene())) {
    if (LooksLike(element->name(), wanted)) {
      similar.push_back(element);
    }
  }
  error = fmt::format("no UI element \"{}\"", path);
  if (!similar.empty()) {
    error += "; similar: " + ListPaths(similar);
  }
  return nullptr;
}

bool ScriptRunner::ParseNumber(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool ScriptRunner::ParseSeconds(const std::string& text, float& seconds) {
  return ParseNumber(text, seconds) && seconds >= 0.0f && seconds <= MAX_SECONDS;
}

bool ScriptRunner::ParseInteger(const std::string& text, int& value) {
  double number = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (ec != std::errc() || ptr != end || !(number >= -2147483648.0) || number > 2147483647.0 ||
      number != std::floor(number)) {
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

bool ScriptRunner::ParseWholeNumber(const std::string& text, int& value) {
  int number = 0;
  if (!ParseInteger(text, number) || number < 0) {
    return false;
  }
  value = number;
  return true;
}

}  // namespace liftload
