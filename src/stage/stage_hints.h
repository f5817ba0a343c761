#pragma once

#include "platform/ref.h"
#include "platform/sequence.h"

namespace liftload {

class Character;
class StageController;

// The two aids built on the reference split kept in every character's answer. The answer
// display puts everyone into their answer elevator and ends the stage with the try-again
// panel. A hint puts one character into its answer elevator and locks it there; since a stage
// may have several solutions, a hint first respects what the player has built: when the target
// elevator already carries a character of the same weight that belongs elsewhere, the two swap
// answers instead (the capacities stay valid because they weigh the same).
class StageHints {
 public:
  static constexpr float ANSWER_WAIT = 0.5f;  // seconds the riders walk before the panel

  explicit StageHints(StageController& stageController) : stageController_(stageController) {}

  // The ShowAnswer sequence, for the caller to start on a host of its own.
  static Sequence ShowAnswer(Ref<StageController> stageController);

  // One hint, already paid for by the caller: counts it, then places the first floor character
  // that can be placed or, when none can, the first rider in a wrong elevator.
  void ShowHint();
  // Locks the character and places it into its answer elevator: true. False when it only
  // swapped answers with a rider of that elevator (the character now belongs elsewhere).
  bool ShowHint(Ref<Character> character);

 private:
  enum class Outcome { Placed, Exchanged, Unplaceable };
  using Wanted = bool (*)(const StageController&, const Character&);

  // Walks the characters in list order, hinting those `wanted` picks; an exchange looks at the
  // same character again. True once one was placed.
  bool HintFirst(Wanted wanted);
  Outcome Hint(const Ref<Character>& character);

  StageController& stageController_;
};

}  // namespace liftload
