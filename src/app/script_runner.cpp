/*
 * Runs a script against the game: reads it, parses all of it, then carries out its steps one after
 * another. Handlers are looked up by name in a table that the built-in steps fill first and other
 * code adds to through RegisterStep. Handlers call back into the runner to inject input, and game
 * time passes only as AdvanceFrames steps the engine. The run's result is 0 for success or quit, 1
 * for a bad line or failed step, and 2 for a script file that could not be read.
 */
#include "app/script_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>

#include "app/script_built_in_steps.h"
#include "app/script_parser.h"
#include "app/script_path_hints.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/file_system.h"
#include "platform/key_event.h"
#include "platform/ui/ui_query.h"

namespace liftload {

ScriptRunner::ScriptRunner(Engine& engine, Device& device)
    : engine_(engine), device_(device), stateDump_(engine), out_(&std::cerr) {
  ScriptBuiltInSteps::Register(*this);
}

// A name registered twice keeps the later handler. Steps must be registered before the script is
// run, as parsing rejects unknown names.
void ScriptRunner::RegisterStep(const std::string& name, StepHandler handler) {
  steps_[name] = std::move(handler);
}

bool ScriptRunner::HasStep(const std::string& name) const {
  return steps_.contains(name);
}

int ScriptRunner::Run(const std::string& scriptPath) {
  // Only a regular file, and never more than the limit: a FIFO would block the run in open() or
  // read(), a device such as /dev/zero fill the memory.
  FileSystem::ReadResult read = PosixFileSystem::ReadRegular(scriptPath, MAX_SCRIPT_BYTES);
  if (read.fault == FileSystem::ReadFault::TOO_LARGE) {
    *out_ << fmt::format("script: {} holds more than {} bytes; a script may hold at most that\n",
                         ScriptParser::EscapeControls(scriptPath), MAX_SCRIPT_BYTES);
    return 2;
  }
  if (read.fault == FileSystem::ReadFault::NOT_REGULAR) {
    *out_ << fmt::format("script: {} {}\n", ScriptParser::EscapeControls(scriptPath),
                         PosixFileSystem::Describe(read.fault));
    return 2;
  }
  if (!read.bytes) {
    *out_ << "script: cannot read " << ScriptParser::EscapeControls(scriptPath) << "\n";
    return 2;
  }
  return RunText(*read.bytes);
}

int ScriptRunner::RunText(const std::string& script) {
  std::vector<ScriptStep> steps;
  if (!Parse(script, steps)) {
    return 1;
  }
  for (const ScriptStep& step : steps) {
    // Kept so that Note, which handlers call without a line number, can say where it comes from.
    currentLine_ = step.line;
    StepResult result;
    try {
      // at() finds the name because Parse accepted only registered ones. An exception thrown by
      // the game or a handler becomes a normal step failure with its line number.
      result = steps_.at(step.name)(*this, step);
    } catch (const std::exception& error) {
      result = StepResult::Fail(fmt::format("the game failed: {}", error.what()));
    }
    if (result.kind == StepResult::Kind::Fail) {
      Report(step.line, step.name, result.message);
      return 1;
    }
    if (result.kind == StepResult::Kind::Quit) {
      // Only an explicit quit stops the device; a script that runs to its end also returns 0 but
      // leaves the device running.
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
  // Written as a negation so that NaN gives 0 frames as well. A frame step of zero would otherwise
  // be divided by.
  if (!(seconds > 0.0f) || step <= 0.0f) {
    return 0;
  }
  // Steps check their seconds against MAX_SECONDS; the bound here only keeps the conversion
  // defined whatever a caller passes.
  seconds = std::min(seconds, MAX_SECONDS);
  // The small allowance keeps 1 s at 60 frames despite rounding in the division.
  const float frames = std::ceil(seconds / step - 1e-3f);
  // Converting a float beyond int's range is undefined; 2,000,000,000 lies just under the largest
  // 32-bit int, 2,147,483,647.
  return frames >= 2.0e9f ? 2'000'000'000 : static_cast<int>(frames);
}

// Zero or fewer frames succeed without stepping. A false from Step ends the advance at once and
// fails the step that asked for it.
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
  // Press and release fall in separate frames, so the game sees the pointer held for one frame
  // before it is let go.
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
  // At least one move, so that even a drag of 0 seconds reaches its end point. The whole drag
  // takes moves + 2 frames, counting the press and the release.
  int moves = std::max(1, FramesFor(seconds));
  device_.InjectPointer({PointerEvent::Type::Down, from});
  if (StepResult result = AdvanceFrames(1); result.failed()) {
    return result;
  }
  for (int i = 1; i <= moves; ++i) {
    // Starts at 1 because the press already happened at from: four moves give t = 0.25, 0.5, 0.75
    // and 1, the last landing exactly on to.
    float t = static_cast<float>(i) / static_cast<float>(moves);
    device_.InjectPointer({PointerEvent::Type::Move, glm::mix(from, to, t)});
    if (StepResult result = AdvanceFrames(1); result.failed()) {
      return result;
    }
  }
  device_.InjectPointer({PointerEvent::Type::Up, to});
  return AdvanceFrames(1);
}

// Null means error has been filled; on success error is left as it was. A path that fits several
// elements without settling on one counts as not found.
GameObject* ScriptRunner::FindElement(const std::string& path, std::string& error) const {
  UIQuery::Match match = UIQuery::Find(engine_.scene(), path);
  if (match.element == nullptr) {
    error = ScriptPathHints::Explain(engine_.scene(), path, match);
  }
  return match.element;
}

}  // namespace liftload
