#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/sequence_scheduler.h"

namespace liftload {

class StageController;
class StageSelectController;
class Text;

// A developer's panel for trying stages quickly: shows the running stage's answer, solves and
// clears it at once, leaves it for the stage select screen, and holds three steppers (elevator
// count, character count, decimals) kept within the ranges of the stage parameters. The scene
// builds it only for a run with --debug.
class DebugController : public Component {
 public:
  static constexpr int32_t ELEVATORS_MIN = 2;
  static constexpr int32_t ELEVATORS_MAX = 6;
  static constexpr int32_t CHARACTERS_MIN = 3;
  static constexpr int32_t CHARACTERS_MAX = 24;
  static constexpr int32_t DECIMALS_MIN = -1;
  static constexpr int32_t DECIMALS_MAX = 1;
  static constexpr const char* CHARACTERS_ROOT = "Characters";  // exists while a stage is set up

  // Set by the scene.
  Ref<StageSelectController> stageSelectController;
  Ref<GameObject> clearUI;
  // The panel itself: shown while a stage is played, hidden on the other screens and while
  // the result panel is up, so that it never covers the result's buttons.
  Ref<GameObject> debugUI;
  Ref<Text> textElevators;
  Ref<Text> textCharacters;
  Ref<Text> textDecimals;

  int32_t elevators = 6;
  int32_t characters = 16;
  int32_t decimals = 1;

  // Finds the stage controller on this object and shows the three values.
  void Awake() override;
  void LateUpdate() override;

  // Add a step (such as -1 or +1) to a stepper, kept within its range.
  void OnClickElevators(int32_t value);
  void OnClickCharacters(int32_t value);
  void OnClickDecimals(int32_t value);
  void OnClickRestart();
  void ShowLevelSelect();
  void OnClickAnswer();
  // Shows the answer and checks it at once, so that the stage clears through its normal flow.
  void OnClickClear();
  void Clear();

  // value + step, clamped into min..max without overflowing.
  static int32_t Step(int32_t value, int32_t step, int32_t min, int32_t max);

  const SequenceHandle& answerHandle() const { return answerHandle_; }

 private:
  void StartAnswer();
  static void Show(const Ref<Text>& text, int32_t value);

  Ref<StageController> stageController_;
  SequenceHandle answerHandle_;
};

}  // namespace liftload
