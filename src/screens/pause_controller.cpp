#include "screens/pause_controller.h"

#include "platform/camera.h"
#include "platform/check.h"
#include "platform/physics_raycaster.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_parts.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "services/localize.h"
#include "stage/stage_controller.h"
#include "stage/stage_hints.h"

namespace liftload {

void PauseController::Awake() {
  stageController = GetComponent<StageController>();
  if (Camera* main = Camera::main()) {
    physicsRaycaster = main->GetComponent<PhysicsRaycaster>();
  }
  LIFTLOAD_CHECK(stageController, "the scene puts the pause controller beside the StageController");
  LIFTLOAD_CHECK(physicsRaycaster, "the scene puts a PhysicsRaycaster on the main camera");
  if (Localize::IsJapanese()) {
    WidenAnswerButton();
  }
}

void PauseController::WidenAnswerButton() {
  GameObject* button = pauseUI ? pauseUI->Find("ButtonAnswer") : nullptr;
  RectTransform* rect = button != nullptr ? button->GetComponent<RectTransform>() : nullptr;
  if (rect == nullptr) {
    return;
  }
  // The width whatever the anchors span: what they add stays, the rest becomes the size.
  float spanned = rect->rect().width - rect->sizeDelta.x;
  rect->sizeDelta.x = ANSWER_BUTTON_WIDTH_JAPANESE - spanned;
}

void PauseController::OnClickPause() {
  AudioManager::PlayButtonSE();
  SetPicking(false);
  UIParts::SetShown(buttons, false);
  UIParts::SetShown(pauseUI, true);
  AnalyticsManager::Pause();
}

void PauseController::OnClickAnswer() {
  AudioManager::PlayButtonSE();
  UIParts::SetShown(pauseUI, false);
  answerHandle_ = StartSequence(*this, StageHints::ShowAnswer(stageController));
  UIParts::SetShown(buttons, true);
  AnalyticsManager::LookAnswer(Stage());
  // Scene picking stays off: the answer gives the stage up, and leaving the stage switches
  // picking on again.
}

void PauseController::OnClickStageSelect() {
  // Read before leaving: the stage number is what the report is about.
  int stage = Stage();
  UIParts::SetShown(pauseUI, false);
  stageController->ReturnToStageSelect();
  SetPicking(true);
  UIParts::SetShown(buttons, true);
  AnalyticsManager::GiveUp(stage);
}

void PauseController::OnClickResume() {
  AudioManager::PlayButtonSE();
  UIParts::SetShown(pauseUI, false);
  UIParts::SetShown(buttons, true);
  SetPicking(true);
}

void PauseController::SetPicking(bool enabled) {
  physicsRaycaster->SetEnabled(enabled);
}

int PauseController::Stage() const {
  return stageController->stage;
}

}  // namespace liftload
