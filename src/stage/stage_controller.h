#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sequence.h"
#include "platform/sequence_scheduler.h"

namespace liftload {

class Character;
class CharacterGenerator;
class DemoController;
class Elevator;
class EventSystem;
class GameObject;
class PhysicsRaycaster;
class StageSelectController;
class Text;

// Runs one stage at a time: starts it (characters, split, elevators, title), decides when it is
// solved, pays and shows the clear, offers a retry after the answer was shown, and sends the
// player on to the next stage or back to the stage select screen. Holds what the other stage
// classes share: the stage parameters, the selected character, the hints used, the characters.
class StageController : public Component {
 public:
  static constexpr int ELEVATOR_COUNT = 6;
  static constexpr int LAST_STAGE = 300;
  static constexpr int STAGES_PER_BLOCK = 100;
  static constexpr float WALK_TIME_FROM_DEMO = 2.0f;   // characters walk in behind the demo
  static constexpr float WALK_TIME = 0.5f;             // on next stage or retry
  static constexpr float WAIT_DEMO_CHARACTERS = 1.5f;  // before the start sound
  static constexpr float WAIT_DEMO_CAPACITIES = 0.5f;  // before the capacities show
  static constexpr float WAIT_CLEAR = 1.0f;            // riders settle before the result
  static constexpr float WAIT_MILESTONE = 1.0f;
  // The load labels' text size, canvas units: as large as every label of the stage allows.
  static constexpr int LOAD_FONT_LARGEST = 44;
  static constexpr int LOAD_FONT_SMALLEST = 28;
  // The tallest a load label may grow: the room between a back-row cab and the top bar.
  static constexpr float LOAD_LABEL_MAX_HEIGHT = 84.0f;

  // Set by the scene.
  Ref<StageSelectController> stageSelectController;
  Ref<GameObject> stageUI;       // holds "TextStage"
  Ref<GameObject> stageClearUI;  // holds "TextStageClear", "Coins", "ButtonNextStage"
  Ref<GameObject> breakUI;       // milestone panel: "TextClear", "TextEnjoy"
  std::array<Ref<Elevator>, ELEVATOR_COUNT> elevators;

  // The current stage.
  int stage = 0;
  int nElevators = 0;
  int nCharacters = 0;
  int decimals = 0;
  Ref<Character> selectedCharacter;
  int hintUsed = 0;

  // Found when created.
  Ref<CharacterGenerator> characterGenerator;
  Ref<DemoController> demoController;
  Ref<EventSystem> eventSystem;
  Ref<Text> textStage;
  Ref<Text> textStageClear;
  Ref<GameObject> coins;

  // The characters of the running stage in creation order; none when no stage runs.
  std::optional<std::vector<Ref<Character>>> characters;

  void Awake() override;

  // Starts the StartStage sequence; called by the stage select screen.
  void StartStage(int _stage, int _nElevators, int _nCharacters, int _decimals);
  // Solved when no elevator is overloaded and the floor characters fit exactly into one
  // elevator (which they then board by themselves).
  void CheckAnswer();
  // The result panel in its try-again form.
  void GiveUp();
  void OnClickNextStage();
  void ReturnToStageSelect();
  // value rounded half to even at the stage's decimals.
  float Round(float value) const;

  // The answer display, for the caller to start as a sequence of its own.
  Sequence ShowAnswer();
  // One hint (the caller has made sure a coin is available).
  void ShowHint();
  // Places one character into its answer elevator: true; false when it only swapped answers.
  bool ShowHint(Ref<Character> character);

  // Starts the StageClear sequence; wait adds a pause for the riders to settle.
  void StageClear(bool wait);
  // Pays and announces the first-clear reward; the clear saves it with the rest of the record.
  void GetCoins();
  void OnClickReview();
  void OnClickShare();
  void OnClickApps();

  // Coins paid for the first clear of a stage: 1, 2 or 3 by block.
  static int CoinsOf(int _stage);
  // The coin notice's amount text: the number, a space in Japanese, the unit text.
  static std::string CoinAmountText(int amount);

  // The handles of the running sequences (tests and the pause screen look at them).
  const SequenceHandle& startStageHandle() const { return startStageHandle_; }
  const SequenceHandle& stageClearHandle() const { return stageClearHandle_; }

  // The elevators of the running stage in reading order, as the screen shows them: the back
  // row from left to right, then the front row. The keyboard's digits 1 to 6 follow it.
  std::vector<Ref<Elevator>> ElevatorsInReadingOrder() const;

  // The two input switches: the UI dispatcher as a whole, and scene picking.
  void SetInputEnabled(bool enabled);
  void SetScenePickingEnabled(bool enabled);

 private:
  void ShowTitleCard(bool shown);
  Sequence StartStageSequence(int _stage, int _nElevators, int _nCharacters, int _decimals);
  Sequence StageClearSequence(bool wait);
  void DealCharacters();
  void ShowElevators();
  void FitLoadLabels();
  void FinishStart();
  std::vector<Ref<Character>> FloorCharacters() const;
  // Counts the clear and charges the hints, in memory: the clear saves once after the reward.
  void RecordClear();
  int ClearsOfStage() const;
  void ShowNextStageButton();
  void ShowMilestone();
  bool IsMilestone() const;
  std::string PromotionScreenName() const;

  std::vector<float> capacities_;
  Ref<PhysicsRaycaster> physicsRaycaster_;  // scene picking, on the main camera
  bool isCleared_ = false;                  // the current stage was found solved
  SequenceHandle startStageHandle_;
  SequenceHandle stageClearHandle_;
};

}  // namespace liftload
