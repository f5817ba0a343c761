#pragma once

namespace liftload {

class ScriptRunner;

// What scripts see of the help panel. Its buttons are pressed with the runner's own taps
// ("tap TitleUI/Buttons/ButtonHelp", "tap StageSelectUI/ButtonHelp", "tap HelpUI/ButtonRight",
// "tap HelpUI/ButtonOK"); the state dump gains "help":
//
//   "help": {"open": true, "page": 2, "scroll": 1, "leftShown": true, "rightShown": false,
//            "animatorsEnabled": [true, true],
//            "example": {"elevator1": "60 / 100kg", "elevator2": "100 / 100kg",
//                        "character": "40"}}
class HelpScriptSteps {
 public:
  static void Register(ScriptRunner& runner);
};

}  // namespace liftload
