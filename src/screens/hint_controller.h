#pragma once

#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/rewarded_video_client.h"
#include "services/rewarded_video_rule.h"

namespace liftload {

class Button;
class PhysicsRaycaster;
class StageController;
class Text;
class UserData;

// The hint screen of a running stage: the coins available (the record's coins less the hints
// already taken in this stage, which are charged at the clear) and one hint for HINT_COST. A
// player who cannot afford a hint may instead watch a rewarded video for VIDEO_REWARD coins, at
// most once every VIDEO_SPACING_HOURS. While it is open touches reach only its buttons.
class HintController : public Component {
 public:
  static constexpr int HINT_COST = 1;
  static constexpr int VIDEO_REWARD = RewardedVideoRule::REWARD;
  static constexpr double VIDEO_SPACING_HOURS = RewardedVideoRule::SPACING_HOURS;

  // Set by the scene.
  Ref<GameObject> hintUI;
  Ref<GameObject> buttons;  // the stage's own buttons, hidden while the screen is open

  // Found when created.
  Ref<StageController> stageController;  // on the same object
  Ref<PhysicsRaycaster> physicsRaycaster;
  UserData* userData = nullptr;
  Ref<Text> textCoins;          // "Coin/Text"
  Ref<Button> buttonHint;       // "ButtonHint"
  Ref<Text> textButtonHint;     // "ButtonHint/Text"
  Ref<Button> buttonMovie;      // "ButtonMovie"
  Ref<Text> textButtonMovie;    // "ButtonMovie/Text"
  Ref<GameObject> textNoCoins;  // "TextNoCoins": why the hint cannot be taken

  void Awake() override;
  // While the screen is open the offer follows the video's loaded state: a video that closed
  // early is being loaded again, and its button comes back the moment it is ready.
  void Update() override;

  void OnClickHint();
  // Texts of the two buttons, and which of them is offered.
  void UpdateHintButton();
  void OnClickGetHint();
  void OnClickMovie();
  void HandleRewardBasedVideoRewarded(RewardedVideoClient& sender,
                                      const RewardedVideoClient::Reward& args);
  void OnClickResume();

  // The record's coins less the hints taken in this stage.
  int CoinsAvailable() const;
  // The 3-hour spacing since the last paid video has passed (a record that never saw one
  // holds the minimum date-time, so it has).
  bool IsVideoAllowedByTime() const;
  // The movie button is the offer now: no coins available, the spacing passed and a video
  // loaded.
  bool IsVideoOffered() const;

 private:
  void ShowCoinsAvailable();
  void SetPicking(bool enabled);

  bool videoOffered_ = false;  // what UpdateHintButton last chose
};

}  // namespace liftload
