#pragma once

namespace liftload {

class ScriptRunner;

// What the automation sees of the collection and the reveal. Their buttons are pressed with
// the runner's own "tap PATH" ("tap ButtonCollection", "tap CharacterListUI/ButtonFind",
// "tap TabButtons/Button40", "tap CharacterFindUI/ButtonList"); this adds
//
//   expect-tab N               the collection shows the shelf of weight class N (0 to 7)
//
// and the state dump's "collection": whether the list is open, its current tab, every shelf
// built so far with its models (name, found or silhouette, shown), the find and movie buttons
// (pressable, unpressable or hidden); the reveal: running, its elevator, the model walking out
// and the camera and building triggers it sent in order; and the models of the characters of
// the running stage.
class CollectionScriptSteps {
 public:
  static void Register(ScriptRunner& runner);
};

}  // namespace liftload
