/*
 * Opens and closes a panel over the running stage where coins buy a hint or a video earns more.
 * Opening it turns scene picking off and hides the stage's buttons; taking the hint or resuming
 * restores both. UpdateHintButton picks one of three states from the coins and the video offer and
 * remembers the offer in videoOffered_. Update compares that with the present offer to refresh an
 * open panel.
 */
#include "screens/hint_controller.h"

#include "data/user_data.h"
#include "platform/camera.h"
#include "platform/check.h"
#include "platform/locale.h"
#include "platform/physics_raycaster.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_parts.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "services/localize.h"
#include "stage/stage_controller.h"
#include "stage/stage_hints.h"

namespace liftload {

namespace {

void SetPressable(const Ref<Button>& button, bool pressable) {
  if (button) {
    button->interactable = pressable;
  }
}

}  // namespace

void HintController::Awake() {
  stageController = GetComponent<StageController>();
  // Without a main camera the raycaster stays null and the check below reports it. SetPicking
  // relies on this, as it uses the raycaster untested.
  if (Camera* main = Camera::main()) {
    physicsRaycaster = main->GetComponent<PhysicsRaycaster>();
  }
  LIFTLOAD_CHECK(stageController, "the scene puts the hint controller beside the StageController");
  LIFTLOAD_CHECK(physicsRaycaster, "the scene puts a PhysicsRaycaster on the main camera");
  userData = &UserData::GetInstance();
  textCoins = UIParts::Under<Text>(hintUI, "Coin/Text");
  buttonHint = UIParts::Under<Button>(hintUI, "ButtonHint");
  textButtonHint = UIParts::Under<Text>(hintUI, "ButtonHint/Text");
  buttonMovie = UIParts::Under<Button>(hintUI, "ButtonMovie");
  textButtonMovie = UIParts::Under<Text>(hintUI, "ButtonMovie/Text");
  textNoCoins = UIParts::Part(hintUI, "TextNoCoins");
}

void HintController::Update() {
  // The offer can change through the coins or the spacing as well as the video's loading, so the
  // whole condition is tested again while the panel is open.
  if (hintUI && hintUI->activeSelf() && IsVideoOffered() != videoOffered_) {
    UpdateHintButton();
  }
}

int HintController::CoinsAvailable() const {
  int hintUsed = stageController->hintUsed;
  // With 5 coins on record and 2 hints used this gives 3. A missing record counts as 0 coins, so
  // the result can be negative and callers compare with zero by order, not equality.
  return (userData != nullptr ? userData->coins : 0) - hintUsed;
}

bool HintController::IsVideoAllowedByTime() const {
  return RewardedVideoRule::IsSpacedOut(userData);
}

bool HintController::IsVideoOffered() const {
  return CoinsAvailable() <= 0 && IsVideoAllowedByTime() &&
         RewardedVideoClient::Instance().IsLoaded();
}

void HintController::ShowCoinsAvailable() {
  UIParts::SetText(textCoins, Locale::Format(CoinsAvailable(), 0));
}

void HintController::OnClickHint() {
  AudioManager::PlayButtonSE();
  SetPicking(false);
  UIParts::SetShown(buttons, false);
  ShowCoinsAvailable();
  UpdateHintButton();
  UIParts::SetShown(hintUI, true);
}

void HintController::UpdateHintButton() {
  UIParts::SetText(textButtonHint, Localize::CoinsText("GET_HINT", HINT_COST));
  // Stored before any of the early returns, so that Update has the offer this call acted on
  // whichever state is chosen.
  videoOffered_ = IsVideoOffered();
  // More than zero is enough only because HINT_COST is 1; a higher cost would need this test and
  // the one in IsVideoOffered changed with it.
  const bool affordable = CoinsAvailable() > 0;
  UIParts::SetShown(textNoCoins, !affordable && !videoOffered_);
  if (affordable) {
    UIParts::SetShown(buttonMovie, false);
    SetPressable(buttonHint, true);
    UIParts::SetShown(buttonHint, true);
    return;
  }
  if (videoOffered_) {
    UIParts::SetShown(buttonHint, false);
    UIParts::SetText(textButtonMovie, Localize::CoinsText("MOVIE_REWARD", VIDEO_REWARD));
    UIParts::SetShown(buttonMovie, true);
    return;
  }
  // With neither coins nor a video, the hint button stays visible but cannot be pressed, beside
  // the text that explains why.
  UIParts::SetShown(buttonMovie, false);
  SetPressable(buttonHint, false);
  UIParts::SetShown(buttonHint, true);
}

// The coins are not tested again here: UpdateHintButton leaves the button pressable only while at
// least one is available.
void HintController::OnClickGetHint() {
  AudioManager::PlayButtonSE();
  UIParts::SetShown(hintUI, false);
  StageHints(*stageController).ShowHint();
  UIParts::SetShown(buttons, true);
  AnalyticsManager::UseHint(stageController->stage);
  SetPicking(true);
}

void HintController::OnClickMovie() {
  RewardedVideoRule::ShowFor(Ref<HintController>(this));
}

void HintController::HandleRewardBasedVideoRewarded(RewardedVideoClient& sender,
                                                    const RewardedVideoClient::Reward& args) {
  (void)sender;
  (void)args;  // the payment is fixed, whatever the network says the video was worth
  if (userData == nullptr) {
    return;
  }
  // The payment comes first because both refreshes below read the record's coins.
  RewardedVideoRule::Pay(*userData);
  UpdateHintButton();
  ShowCoinsAvailable();
}

void HintController::OnClickResume() {
  AudioManager::PlayButtonSE();
  UIParts::SetShown(hintUI, false);
  UIParts::SetShown(buttons, true);
  SetPicking(true);
}

void HintController::SetPicking(bool enabled) {
  physicsRaycaster->SetEnabled(enabled);
}

}  // namespace liftload
