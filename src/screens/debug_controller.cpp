/*
 * Runs a panel of steppers and shortcuts that act on the stage controller found beside it. Each
 * stepper click goes through Step for the new value and through Show for its label. The answer and
 * the clear both start the same answer sequence and keep its handle in answerHandle_. LateUpdate
 * shows or hides the panel to follow the stage.
 */
#include "screens/debug_controller.h"

#include <algorithm>
#include <string>

#include "platform/check.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/text.h"
#include "screens/stage_select_controller.h"
#include "stage/stage_controller.h"
#include "stage/stage_hints.h"

namespace liftload {

void DebugController::Awake() {
  stageController_ = GetComponent<StageController>();
  LIFTLOAD_CHECK(stageController_,
                 "the scene puts the debug panel's controller beside the stage's");
  // ShowLevelSelect uses this reference without a null test, so a missing one has to be caught
  // here.
  LIFTLOAD_CHECK(stageSelectController, "the scene sets the debug panel's stageSelectController");
  Show(textElevators, elevators);
  Show(textCharacters, characters);
  Show(textDecimals, decimals);
}

void DebugController::LateUpdate() {
  if (!debugUI) {
    return;
  }
  // A stage counts as played when its characters are set up and its UI is active. SetActive is
  // then called only when that answer differs from the panel's present state.
  bool playing = stageController_ && stageController_->characters.has_value() &&
                 stageController_->stageUI && stageController_->stageUI->activeSelf();
  if (debugUI->activeSelf() != playing) {
    debugUI->SetActive(playing);
  }
}

int32_t DebugController::Step(int32_t value, int32_t step, int32_t min, int32_t max) {
  // The sum is made in 64 bits so that a large step cannot overflow before the clamp. With the
  // elevators at 6, a step of +1 gives 7 and comes back as 6.
  int64_t sum = static_cast<int64_t>(value) + step;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, min, max));
}

void DebugController::Show(const Ref<Text>& text, int32_t value) {
  if (text) {
    text->text = std::to_string(value);
  }
}

void DebugController::OnClickElevators(int32_t value) {
  elevators = Step(elevators, value, ELEVATORS_MIN, ELEVATORS_MAX);
  Show(textElevators, elevators);
}

void DebugController::OnClickCharacters(int32_t value) {
  characters = Step(characters, value, CHARACTERS_MIN, CHARACTERS_MAX);
  Show(textCharacters, characters);
}

void DebugController::OnClickDecimals(int32_t value) {
  decimals = Step(decimals, value, DECIMALS_MIN, DECIMALS_MAX);
  Show(textDecimals, decimals);
}

void DebugController::OnClickRestart() {
  // The stage is left only if its root object exists, but the result panel is hidden and stage
  // select is shown in either case.
  if (scene().Find(CHARACTERS_ROOT) != nullptr && stageController_) {
    stageController_->ReturnToStageSelect();
  }
  if (clearUI) {
    clearUI->SetActive(false);
  }
  ShowLevelSelect();
}

void DebugController::ShowLevelSelect() {
  stageSelectController->ShowStageSelect(-1);
}

void DebugController::OnClickAnswer() {
  StartAnswer();
}

void DebugController::OnClickClear() {
  StartAnswer();
  // The answer has boarded everyone before its first wait, so the check finds the stage solved.
  if (stageController_) {
    stageController_->CheckAnswer();
  }
}

void DebugController::StartAnswer() {
  answerHandle_ = StartSequence(*this, StageHints::ShowAnswer(stageController_));
}

void DebugController::Clear() {
  if (clearUI) {
    clearUI->SetActive(true);
  }
}

}  // namespace liftload
