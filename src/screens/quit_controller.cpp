/*
 * Each of the three handlers plays the button sound first; asking and cancelling only show or hide
 * quitUI, and confirming requests a stop from the current engine's device. isAsking reads the
 * panel itself, so there is no second flag to keep in step.
 */
#include "screens/quit_controller.h"

#include "platform/check.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/ui/ui_parts.h"
#include "services/audio_manager.h"

namespace liftload {

void QuitController::Awake() {
  LIFTLOAD_CHECK(quitUI, "the scene sets the quit question's quitUI");
}

void QuitController::Ask() {
  AudioManager::PlayButtonSE();
  quitUI->SetActive(true);
}

void QuitController::OnClickQuit() {
  AudioManager::PlayButtonSE();
  if (Engine* engine = Engine::Current()) {
    engine->device().RequestStop();
  }
}

void QuitController::OnClickCancel() {
  AudioManager::PlayButtonSE();
  UIParts::SetShown(quitUI, false);
}

bool QuitController::isAsking() const {
  return quitUI->activeInHierarchy();
}

}  // namespace liftload
