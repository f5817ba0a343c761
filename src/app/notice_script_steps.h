#pragma once

namespace liftload {

class ScriptRunner;

// The notices the player was shown (the save notice's: a record set aside, saves failing): the
// dump's "notices" section, each notice so far with its text key, its text and the game time
// it was shown at,
//   "notices": [{"key": "RECORD_SET_ASIDE", "text": "...", "time": 0}, ...]
// and the step
//   expect-notice KEY          a notice with that text key has been shown
class NoticeScriptSteps {
 public:
  static void Register(ScriptRunner& runner);
};

}  // namespace liftload
