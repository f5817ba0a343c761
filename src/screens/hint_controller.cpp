#include "screens/hint_controller.h"

#include "data/user_data.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/locale.h"
#include "platform/physics_raycaster.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "services/localize.h"
#include "stage/stage_controller.h"
#include "stage/stage_hints.h"

namespace liftload {

namespace {

template <class T>
T* Under(const Ref<GameObject>& panel, const char* path) {
  GameObject* object = panel ? panel->Find(path) : nullptr;
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) {
    object->SetActive(shown);
  }
}

template <class T>
void SetShown(const Ref<T>& component, bool shown) {
  if (component) {
    component->gameObject().SetActive(shown);
  }
}

void SetPressable(const Ref<Button>& button, bool pressable) {
  if (button) {
    button->interactable = pressable;
  }
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) {
    text->text = value;
  }
}

std::string TextOf(const std::string& key) {
  return Localize::GetString(key).value_or("");
}

}  // namespace

void HintController::Awake() {
  stageController = GetComponent<StageController>();
  if (Camera* main = Camera::main()) {
    physicsRaycaster = main->GetComponent<PhysicsRaycaster>();
  }
  userData = &UserData::GetInstance();
  textCoins = Under<Text>(hintUI, "Coin/Text");
  buttonHint = Under<Button>(hintUI, "ButtonHint");
  textButtonHint = Under<Text>(hintUI, "ButtonHint/Text");
  buttonMovie = Under<Button>(hintUI, "ButtonMovie");
  textButtonMovie = Under<Text>(hintUI, "ButtonMovie/Text");
}

int HintController::CoinsAvailable() const {
  int hintUsed = stageController ? stageController->hintUsed : 0;
  return (userData != nullptr ? userData->coins : 0) - hintUsed;
}

bool HintController::IsVideoAllowedByTime() const {
  if (userData == nullptr) {
    return false;
  }
  return DateTime::HoursBetween(userData->timeLastWatchMovie, Clock::Now()) >= VIDEO_SPACING_HOURS;
}

std::string HintController::CoinsText(const std::string& key, int amount) {
  return StageController::ReplacePlaceholder(TextOf(key),
                                             std::to_string(amount) + TextOf("UNIT_COINS"));
}

void HintController::ShowCoinsAvailable() {
  SetText(textCoins, Locale::Format(CoinsAvailable(), 0));
}

void HintController::OnClickHint() {
  AudioManager::PlayButtonSE();
  SetPicking(false);
  SetShown(buttons, false);
  ShowCoinsAvailable();
  UpdateHintButton();
  SetShown(hintUI, true);
}

void HintController::UpdateHintButton() {
  SetText(textButtonHint, CoinsText("GET_HINT", HINT_COST));
  if (CoinsAvailable() > 0) {
    SetShown(buttonMovie, false);
    SetPressable(buttonHint, true);
    SetShown(buttonHint, true);
    return;
  }
  if (IsVideoAllowedByTime() && RewardedVideoClient::Instance().IsLoaded()) {
    SetShown(buttonHint, false);
    SetText(textButtonMovie, CoinsText("MOVIE_REWARD", VIDEO_REWARD));
    SetShown(buttonMovie, true);
    return;
  }
  SetShown(buttonMovie, false);
  SetPressable(buttonHint, false);
  SetShown(buttonHint, true);
}

void HintController::OnClickGetHint() {
  AudioManager::PlayButtonSE();
  SetShown(hintUI, false);
  if (stageController) {
    StageHints(*stageController).ShowHint();
  }
  SetShown(buttons, true);
  AnalyticsManager::UseHint(stageController ? stageController->stage : 0);
  SetPicking(true);
}

void HintController::OnClickMovie() {
  RewardedVideoClient& client = RewardedVideoClient::Instance();
  // The screen may be gone by the time the video ends; then the reward pays nobody here.
  Ref<HintController> self(this);
  client.SetRewardedHandler(
      [self](RewardedVideoClient& sender, const RewardedVideoClient::Reward& args) {
        if (self) {
          self->HandleRewardBasedVideoRewarded(sender, args);
        }
      });
  client.Show();
}

void HintController::HandleRewardBasedVideoRewarded(RewardedVideoClient& sender,
                                                    const RewardedVideoClient::Reward& args) {
  (void)sender;
  (void)args;  // the payment is fixed, whatever the network says the video was worth
  if (userData == nullptr) {
    return;
  }
  userData->timeLastWatchMovie = Clock::Now();
  userData->AddCoins(VIDEO_REWARD);  // saves the record, the new time with it
  UpdateHintButton();
  ShowCoinsAvailable();
  AnalyticsManager::MovieReward();
}

void HintController::OnClickResume() {
  AudioManager::PlayButtonSE();
  SetShown(hintUI, false);
  SetShown(buttons, true);
  SetPicking(true);
}

void HintController::SetPicking(bool enabled) {
  if (physicsRaycaster) {
    physicsRaycaster->SetEnabled(enabled);
  }
}

}  // namespace liftload
