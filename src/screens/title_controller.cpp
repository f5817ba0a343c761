/*
 * Runs the title screen from the splash to the stage select screen. Awake finds the UI parts, sets
 * the unit toggles from userData and registers for app events. Start launches a sequence that
 * waits for the flag set by the splash event, shows the title and sets isShown after SHOWN_DELAY;
 * a resume before that takes a shorter way to the same end. The settings and information panels
 * each take the place of titleButtons while open.
 */
#include "screens/title_controller.h"

#include <string>

#include "data/user_data.h"
#include "platform/animator.h"
#include "platform/app_info.h"
#include "platform/camera.h"
#include "platform/check.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/sequence_scheduler.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_parts.h"
#include "screens/stage_select_controller.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"

namespace liftload {

void TitleController::Awake() {
  CheckVersion();
  titleButtons = UIParts::Part(titleUI, "Buttons");
  toggleKG = UIParts::Under<Toggle>(configUI, "ToggleKG");
  toggleLB = UIParts::Under<Toggle>(configUI, "ToggleLB");
  LIFTLOAD_CHECK(titleButtons, "the scene builds the title's \"Buttons\"");
  LIFTLOAD_CHECK(toggleKG && toggleLB,
                 "the scene builds \"ToggleKG\" and \"ToggleLB\" in configUI");
  LIFTLOAD_CHECK(stageSelectController, "the scene sets the title's stageSelectController");
  userData = &UserData::GetInstance();
  // The settings panel is closed now, so these changes do not flip isPound.
  const bool isPound = userData->isPound;
  toggleKG->SetIsOn(!isPound);
  toggleLB->SetIsOn(isPound);
  if (Engine* engine = Engine::Current()) {
    // The listener captures this, so its id is kept for OnDestroy to remove it before the
    // controller is gone.
    appEventListener_ = engine->AddAppEventListener([this](AppEvent event) {
      switch (event) {
        case AppEvent::SplashFinished:
          splashFinished_ = true;
          break;
        case AppEvent::Paused:
          OnApplicationPause(true);
          break;
        case AppEvent::Resumed:
          OnApplicationPause(false);
          break;
        case AppEvent::QuitRequested:
          break;
      }
    });
    // The test holds a Ref and checks it before each call, so it answers false once the controller
    // no longer exists.
    engine->SetAmbientMotionTest(
        [self = Ref<TitleController>(this)] { return self && self->ShowsOnlyTheBuildingsLife(); });
  }
}

// The title standing still over the building: the people walking and riding are all that
// moves, unless the camera is on its way to or from the building.
bool TitleController::ShowsOnlyTheBuildingsLife() const {
  if (!isShown || !titleUI->activeInHierarchy()) {
    return false;
  }
  // Without a camera animator the camera counts as still.
  return !cameraAnimator_ || !cameraAnimator_->enabled();
}

void TitleController::Start() {
  liftload::StartSequence(*this, ShowAfterSplash());
}

void TitleController::OnDestroy() {
  // 0 means that no listener was registered, as when Awake found no engine.
  if (appEventListener_ != 0) {
    if (Engine* engine = Engine::Current()) {
      engine->RemoveAppEventListener(appEventListener_);
      engine->SetAmbientMotionTest(nullptr);
    }
    appEventListener_ = 0;
  }
}

void TitleController::CheckVersion() {
  const std::string lastVersion = Prefs::GetString(PREF_LAST_VERSION, "");
  if (lastVersion.empty()) {
    AnalyticsManager::SetEnableAnalytics(true);
  }
  // Written after the read above, which needs the value left by the previous run.
  Prefs::SetString(PREF_LAST_VERSION, AppInfo::VersionName());
}

Sequence TitleController::ShowAfterSplash() {
  co_await WaitUntil([this] { return splashFinished_; });
  ShowTitle();
  co_await Wait(SHOWN_DELAY);
  isShown = true;
}

void TitleController::OnApplicationPause(bool pauseStatus) {
  liftload::StartSequence(*this, ShowOnResume(pauseStatus));
}

Sequence TitleController::ShowOnResume(bool pauseStatus) {
  // A pause, or a return to a title already shown, ends here. A resume before isShown is set goes
  // on without waiting for splashFinished_.
  if (pauseStatus || isShown) {
    co_return;
  }
  ShowTitle();
  co_await Wait(SHOWN_DELAY);
  isShown = true;
}

void TitleController::ShowTitle() {
  // Looked up on each showing; without a main camera the earlier animator reference stays.
  if (const Camera* camera = Camera::main()) {
    cameraAnimator_ = camera->gameObject().GetComponent<Animator>();
  }
  AudioManager::PlayTitleBGM();
  titleUI->SetActive(true);
}

void TitleController::OnClickStart() {
  titleUI->SetActive(false);
  stageSelectController->ShowStageSelect(-1);
}

void TitleController::OnClickConfig() {
  AudioManager::PlayButtonSE();
  titleButtons->SetActive(false);
  configUI->SetActive(true);
}

void TitleController::OnValueChangeToggleUnit() {
  // Setting the toggles in Awake may call this handler too; only changes made while the panel is
  // open may flip the unit.
  if (!configUI->activeSelf()) {
    return;
  }
  AudioManager::PlayButtonSE();
  // The value is flipped, not read from a toggle, so it matches the switches only because Awake
  // set them from the same field.
  userData->isPound = !userData->isPound;
}

void TitleController::OnClickConfigOK() {
  AudioManager::PlayButtonSE();
  // The toggle handler changes userData in memory only; this call stores the choice.
  userData->Save();
  configUI->SetActive(false);
  titleButtons->SetActive(true);
  AnalyticsManager::Config(userData->isPound);
}

void TitleController::OnClickInfo() {
  AudioManager::PlayButtonSE();
  titleButtons->SetActive(false);
  infoUI->SetActive(true);
  AnalyticsManager::Info();
}

void TitleController::OnClickInfoOK() {
  AudioManager::PlayButtonSE();
  infoUI->SetActive(false);
  titleButtons->SetActive(true);
}

}  // namespace liftload
