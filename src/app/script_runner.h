#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/script_parser.h"
#include "app/script_values.h"
#include "app/state_dump.h"

namespace liftload {

class Engine;
class GameObject;
class Device;
struct KeyEvent;

// One line of a script: the step name and what follows it.
// What a step did: go on, end the script successfully, or fail with a message.
struct StepResult {
  enum class Kind { Continue, Quit, Fail };
  Kind kind = Kind::Continue;
  std::string message;

  static StepResult Continue() { return {}; }
  static StepResult Quit() { return {Kind::Quit, ""}; }
  static StepResult Fail(std::string message) { return {Kind::Fail, std::move(message)}; }
  bool failed() const { return kind == Kind::Fail; }
};

// Plays a script against the running game on either device, through the same input
// path as a player: pointer events injected into the device, dispatched by the event system.
// Steps, one a line ("#" starts a comment line, blank lines are skipped):
//
//   wait SECONDS               advance the game by whole frames (at least SECONDS)
//   tap PATH                   tap the centre of a UI element's screen rectangle
//   tap-at X Y                 tap a screen point (pixels, origin top-left)
//   drag X1 Y1 X2 Y2 [SECONDS] press, move in even steps (default 0.25 s), release
//   key NAME [NAME...]         press keys, one a frame ("Tab", "Shift+Tab", "Enter", "Esc", "3")
//   expect-text PATH TEXT      the element's text is exactly TEXT ("\n": line break)
//   expect-visible PATH        the element is shown
//   expect-hidden PATH         the element is not shown
//   dump FILE                  write the state dump (JSON) to FILE
//   screenshot FILE            write a picture of the screen (desktop build only)
//   quit                       end the script, successfully
//
// PATH is a full path ("Canvas/TitleUI/ButtonStart") or an ending of one at a "/"
// ("ButtonStart"); when it names several elements, the one of them that is shown is taken.
// A failing step prints "script:LINE: STEP: what was expected and what was found" and the run
// ends with exit code 1. More steps can be added with RegisterStep.
class ScriptRunner {
 public:
  using StepHandler = std::function<StepResult(ScriptRunner& runner, const ScriptStep& step)>;

  static constexpr float DEFAULT_DRAG_SECONDS = 0.25f;
  static constexpr float MAX_SECONDS = ScriptValues::MAX_SECONDS;
  // A script is a short text: longer files (or endless streams) are refused before any step.
  static constexpr std::size_t MAX_SCRIPT_BYTES = 1u << 20;

  ScriptRunner(Engine& engine, Device& device);

  // Runs the script file (a regular file: a FIFO, socket or device is refused); returns the exit
  // code (0: every step passed or quit, 1: a step failed, 2: the script could not be read, is
  // no regular file or is too long).
  int Run(const std::string& scriptPath);
  // Runs a script given as text (tests).
  int RunText(const std::string& script);

  // Adds a step, or replaces the one of that name.
  void RegisterStep(const std::string& name, StepHandler handler);
  bool HasStep(const std::string& name) const;
  // Where failures and notes are printed (default: standard error).
  void SetOutput(std::ostream& out) { out_ = &out; }

  Engine& engine() const { return engine_; }
  Device& device() const { return device_; }
  StateDump& stateDump() { return stateDump_; }

  // Building blocks for steps. Each returns a failure when the game stops before it is done.
  int FramesFor(float seconds) const;
  StepResult AdvanceFrames(int frames);
  StepResult TapAt(const glm::vec2& screen);
  StepResult Drag(const glm::vec2& from, const glm::vec2& to, float seconds);
  // Presses a key as the player's keyboard would and runs one frame.
  StepResult PressKey(const KeyEvent& key);
  // The UI element named by a path, or nullptr with a message saying what was found.
  GameObject* FindElement(const std::string& path, std::string& error) const;
  // Prints "script:LINE: note: ..." for something worth knowing that is not a failure.
  void Note(const std::string& message) const;

 private:
  bool Parse(const std::string& script, std::vector<ScriptStep>& steps);
  void Report(int line, const std::string& step, const std::string& message) const;

  Engine& engine_;
  Device& device_;
  StateDump stateDump_;
  std::map<std::string, StepHandler> steps_;
  std::ostream* out_;
  int currentLine_ = 0;
};

}  // namespace liftload
