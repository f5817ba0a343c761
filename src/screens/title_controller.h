#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/sequence.h"

namespace liftload {

class Animator;
class StageSelectController;
class Toggle;
class UserData;

// The first screen, over the living building. It is shown once the start-up splash screen is
// over (or when the app comes back from the background before that), leads on to the stage
// select screen and owns two small panels: the kilograms / pounds settings and the information
// panel. On creation it runs the version check, which switches analytics on at the first start.
class TitleController : public Component {
 public:
  static constexpr const char* PREF_LAST_VERSION = "LastVersion";
  static constexpr float SHOWN_DELAY = 1.0f;  // seconds from showing the title to isShown

  // Set by the scene.
  Ref<GameObject> titleUI;
  Ref<GameObject> configUI;
  Ref<GameObject> infoUI;
  Ref<StageSelectController> stageSelectController;

  // Found when created.
  UserData* userData = nullptr;
  Ref<GameObject> titleButtons;  // "Buttons" under titleUI
  Ref<Toggle> toggleKG;          // "ToggleKG" under configUI
  Ref<Toggle> toggleLB;          // "ToggleLB" under configUI

  bool isShown = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CheckVersion();
  void ShowTitle();
  void OnClickStart();
  void OnClickConfig();
  // Bound to one toggle of the unit group, so that each switch flips isPound once.
  void OnValueChangeToggleUnit();
  void OnClickConfigOK();
  void OnClickInfo();
  void OnClickInfoOK();

  // The device's notice that the app goes to the background (true) or comes back (false).
  void OnApplicationPause(bool pauseStatus);

  bool isSplashFinished() const { return splashFinished_; }
  // Whether all that moves on the screen is the living building behind the still title.
  bool ShowsOnlyTheBuildingsLife() const;

 private:
  Sequence ShowAfterSplash();
  Sequence ShowOnResume(bool pauseStatus);

  int appEventListener_ = 0;
  bool splashFinished_ = false;
  Ref<Animator> cameraAnimator_;  // the main camera's, found when the title shows
};

}  // namespace liftload
