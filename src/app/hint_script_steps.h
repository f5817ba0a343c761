#pragma once

namespace liftload {

class ScriptRunner;

// The automation steps of the pause, hint and debug screens. Their buttons are pressed with the
// runner's own "tap PATH" (e.g. "tap Buttons/ButtonHint", "tap HintUI/ButtonHint",
// "tap PauseUI/ButtonAnswer"); these steps add what a tap cannot check or reach by name:
//
//   expect-pressable PATH     the button or toggle is shown and can be pressed
//   expect-unpressable PATH   the button or toggle is shown but cannot be pressed
//   expect-hints-used N       hints taken in the running stage
//   expect-locked N           characters of the running stage locked by hints
//   tap-stage-button N        tap the stage select screen's button of stage N
//
// The state dump gains "screens": whether the pause and hint screens are open, the hint
// screen's coins available and offer (hint button pressable, unpressable or hidden; movie
// button; whether a video is loaded and the 3-hour spacing has passed), the debug panel's
// values (null without --debug) and the indexes of the locked characters.
class HintScriptSteps {
 public:
  // Adds the steps to the runner and the section to its state dump.
  static void Register(ScriptRunner& runner);
};

}  // namespace liftload
