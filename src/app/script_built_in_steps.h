#pragma once

namespace liftload {

class ScriptRunner;

// The steps every script has, whatever the scene: wait, tap, tap-at, drag, key, expect-text,
// expect-visible, expect-hidden, dump, screenshot and quit (ScriptRunner lists what each does).
class ScriptBuiltInSteps {
 public:
  static void Register(ScriptRunner& runner);
};

}  // namespace liftload
