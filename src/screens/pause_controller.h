#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/sequence_scheduler.h"

namespace liftload {

class PhysicsRaycaster;
class StageController;

// The pause screen of a running stage: back to the stage, show the answer, or give the stage
// up for the stage select screen. While it is open touches reach only its buttons, not the
// characters. It covers the stage without stopping time or the stage's own sequences.
class PauseController : public Component {
 public:
  static constexpr float ANSWER_BUTTON_WIDTH_JAPANESE = 350.0f;  // the longer Japanese label

  // Set by the scene.
  Ref<GameObject> pauseUI;  // holds "ButtonAnswer"
  Ref<GameObject> buttons;  // the stage's own buttons, hidden while the screen is open

  // Found when created.
  Ref<StageController> stageController;  // on the same object
  Ref<PhysicsRaycaster> physicsRaycaster;

  void Awake() override;

  void OnClickPause();
  void OnClickAnswer();
  void OnClickStageSelect();
  void OnClickResume();

  const SequenceHandle& answerHandle() const { return answerHandle_; }

 private:
  void WidenAnswerButton();
  void SetPicking(bool enabled);
  int Stage() const;

  SequenceHandle answerHandle_;
};

}  // namespace liftload
