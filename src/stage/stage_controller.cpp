/*
 * Runs a stage from its start to a clear, a try-again panel or the return to stage select. A start
 * generates the characters, deals them into a reference split whose sums become the elevators'
 * capacities, then shows the labels and the stage UI. CheckAnswer compares the loads with the
 * people still on the floor and, once the stage is solved, hands over to the clear sequence, which
 * records, pays, saves and moves on to the next number. Start and clear can pause between steps,
 * so their handles are kept to stop them. The steps share stage, isCleared_ and two input
 * switches, which makes their order matter.
 */
#include "stage/stage_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/user_data.h"
#include "demo/demo_controller.h"
#include "platform/camera.h"
#include "platform/check.h"
#include "platform/game_object.h"
#include "platform/physics_raycaster.h"
#include "platform/placeholder.h"
#include "platform/transform.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_parts.h"
#include "screens/stage_select_controller.h"
#include "services/ad_controller.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "services/binding.h"
#include "services/localize.h"
#include "stage/character.h"
#include "stage/character_generator.h"
#include "stage/elevator.h"
#include "stage/puzzle_setup.h"
#include "stage/stage_hints.h"

namespace liftload {

void StageController::Awake() {
  characterGenerator = GetComponent<CharacterGenerator>();
  demoController = GetComponent<DemoController>();
  LIFTLOAD_CHECK(characterGenerator, "the scene puts a CharacterGenerator beside the stage");
  LIFTLOAD_CHECK(demoController, "the scene puts a DemoController beside the stage");
  LIFTLOAD_CHECK(stageSelectController, "the scene sets the stage's stageSelectController");
  eventSystem = EventSystem::current();
  // Without a main camera the raycaster stays none, and the check below reports it.
  if (Camera* main = Camera::main()) {
    physicsRaycaster_ = main->GetComponent<PhysicsRaycaster>();
  }
  LIFTLOAD_CHECK(eventSystem, "the scene makes the canvas's EventSystem before the stage wakes");
  LIFTLOAD_CHECK(physicsRaycaster_, "the scene puts a PhysicsRaycaster on the main camera");
  // These paths are looked up by name, so renaming the objects in the scene breaks the later text
  // and coin updates.
  textStage = UIParts::TextAt(stageUI, "TextStage");
  textStageClear = UIParts::TextAt(stageClearUI, "TextStageClear");
  coins = UIParts::Part(stageClearUI, "Coins");
}

// ---- starting a stage ----

void StageController::StartStage(int _stage, int _nElevators, int _nCharacters, int _decimals) {
  // A start still waiting on the demo is dropped first, so two starts cannot both deal characters
  // and set up the elevators.
  startStageHandle_.Stop();
  startStageHandle_ =
      StartSequence(*this, StartStageSequence(_stage, _nElevators, _nCharacters, _decimals));
}

Sequence StageController::StartStageSequence(int _stage, int _nElevators, int _nCharacters,
                                             int _decimals) {
  AudioManager::PlayGameBGM();
  stage = _stage;
  nElevators = _nElevators;
  nCharacters = _nCharacters;
  decimals = _decimals;
  hintUsed = 0;
  // Opens CheckAnswer again; it ignores every call from one clear until this line of the next
  // start.
  isCleared_ = false;
  // StartStage reports whether a demo was running. If so, the characters get another walk time and
  // the start pauses twice; otherwise there is no pause between generating the characters and
  // showing the stage.
  bool demoWasRunning = demoController && demoController->StartStage(nElevators);
  float walkTime = demoWasRunning ? WALK_TIME_FROM_DEMO : WALK_TIME;
  characters = characterGenerator->GenerateCharacters(nCharacters, walkTime);
  if (demoWasRunning) {
    co_await Wait(WAIT_DEMO_CHARACTERS);
  }
  AudioManager::PlayStageStartSE();
  // Must come before ShowElevators, which reads the capacities filled in here.
  DealCharacters();
  if (demoWasRunning) {
    co_await Wait(WAIT_DEMO_CAPACITIES);
  }
  ShowElevators();
  FinishStart();
}

// The reference split: every character's answer and each elevator's capacity.
void StageController::DealCharacters() {
  std::vector<float> weights;
  if (characters) {
    for (const Ref<Character>& character : *characters) {
      // A missing character still takes a place, with weight 0, so that answers[i] below belongs
      // to characters[i].
      weights.push_back(character ? character->weight : 0.0f);
    }
  }
  // For example, 5 characters over 2 elevators: each elevator is dealt 2 in the first pass, and
  // the fifth goes to a random one. Every character is dealt once, so the capacities together
  // equal the weights together, apart from float rounding. CheckAnswer builds on that.
  PuzzleSetup::Split split = PuzzleSetup::SplitCharacters(weights, nElevators);
  for (size_t i = 0; i < weights.size(); ++i) {
    if (const Ref<Character>& character = (*characters)[i]) {
      character->answer = split.answers[i];
    }
  }
  capacities_ = split.capacities;
}

void StageController::ShowElevators() {
  for (int j = 0; j < nElevators && j < ELEVATOR_COUNT; ++j) {
    float capacity =
        j < static_cast<int>(capacities_.size()) ? capacities_[static_cast<size_t>(j)] : 0.0f;
    if (elevators[static_cast<size_t>(j)]) {
      elevators[static_cast<size_t>(j)]->Init(this, capacity);
    }
  }
  // Elevators beyond the stage's number are hidden, so none stays from a larger stage before. With
  // six elevators and nElevators 4, indexes 5 and 4 are hidden.
  for (int j = ELEVATOR_COUNT - 1; j >= nElevators && j >= 0; --j) {
    if (elevators[static_cast<size_t>(j)]) {
      elevators[static_cast<size_t>(j)]->Init(nullptr, 0.0f);
    }
  }
  // Comes after every Init, because the label widths depend on the new capacities.
  FitLoadLabels();
}

// One text size for every load label of the stage: the largest that all of them fit at.
void StageController::FitLoadLabels() {
  int font = LOAD_FONT_LARGEST;
  const std::vector<Ref<Elevator>> shown = ElevatorsInReadingOrder();
  for (const Ref<Elevator>& elevator : shown) {
    // The font found so far is the upper limit for the next elevator, so it can only shrink: if
    // the first label fits at 40 and the second at 34, the third is tried from 34 down. The result
    // is applied in a second loop, once all labels have been measured.
    font =
        std::min(font, elevator->LargestLabelFont(font, LOAD_FONT_SMALLEST, LOAD_LABEL_MAX_HEIGHT));
  }
  for (const Ref<Elevator>& elevator : shown) {
    elevator->SetLabelFont(font);
  }
}

namespace {

constexpr float ROW_TOLERANCE = 0.5f;  // world units of depth within one row of elevators

}  // namespace

std::vector<Ref<Elevator>> StageController::ElevatorsInReadingOrder() const {
  std::vector<Ref<Elevator>> shown;
  for (int j = 0; j < nElevators && j < ELEVATOR_COUNT; ++j) {
    if (const Ref<Elevator>& elevator = elevators[static_cast<size_t>(j)]; elevator) {
      shown.push_back(elevator);
    }
  }
  // The back row stands further from the camera (larger z) and higher on the screen.
  std::stable_sort(shown.begin(), shown.end(), [](const Ref<Elevator>& a, const Ref<Elevator>& b) {
    const glm::vec3 p = a->transform().position();
    const glm::vec3 q = b->transform().position();
    if (std::fabs(p.z - q.z) > ROW_TOLERANCE) {
      return p.z > q.z;
    }
    return p.x < q.x;
  });
  return shown;
}

void StageController::FinishStart() {
  UIParts::SetText(textStage.get(), Localize::TextOf("STAGE") + " " + std::to_string(stage));
  UIParts::SetShown(stageUI, true);
  AnalyticsManager::StageStart(stage);
  if (AdController::instance != nullptr) {
    // Loaded at the start, so the ad has the length of the stage to arrive before OnClickNextStage
    // or ReturnToStageSelect shows it.
    AdController::instance->LoadInterstitial();
  }
}

// ---- solving ----

std::vector<Ref<Character>> StageController::FloorCharacters() const {
  std::vector<Ref<Character>> floor;
  if (characters) {
    for (const Ref<Character>& character : *characters) {
      if (character && !character->elevator) {
        floor.push_back(character);
      }
    }
  }
  return floor;
}

// Solves the stage when no elevator is overloaded and one of them can take everybody left on the
// floor. Since capacities and weights have the same total, that elevator's room then equals the
// floor's sum and the others are full. With 50 and 60 on the floor, rooms of 0 and 110 solve it;
// rooms of 50 and 60 do not, and the player has to go on.
void StageController::CheckAnswer() {
  // A stage counts once: a check after the solution (the clear running or shown) would count
  // the next stage's number, which the clear has already moved to.
  if (!characters || isCleared_) {
    return;
  }
  std::vector<Ref<Character>> floor = FloorCharacters();
  float floorSum = 0.0f;
  for (const Ref<Character>& character : floor) {
    floorSum += character->weight;
  }
  Ref<Elevator> candidate;
  for (int i = 0; i < nElevators && i < ELEVATOR_COUNT; ++i) {
    const Ref<Elevator>& elevator = elevators[static_cast<size_t>(i)];
    if (!elevator) {
      continue;
    }
    float remaining = elevator->CheckRemaining();
    if (remaining < 0.0f) {
      // One overloaded elevator rules out a solution, whatever room the others have.
      return;  // overloaded
    }
    // The approximate test accepts a sum that float rounding left slightly above the room. An
    // empty floor sums to 0, which a full elevator matches too, so it also yields a candidate.
    // With several matches the last one is kept.
    if (remaining > floorSum || Elevator::Approximately(remaining, floorSum)) {
      candidate = elevator;
    }
  }
  if (!floor.empty() && !candidate) {
    return;
  }
  // Set before anyone boards, so that no further check can count this stage twice. Input stays off
  // until the clear sequence ends, which keeps the riders as they are during its waits.
  isCleared_ = true;
  SetInputEnabled(false);
  UIParts::SetShown(stageUI, false);
  if (!candidate) {
    StageClear(false);
    return;
  }
  for (const Ref<Character>& character : floor) {
    // Boards without check: no load chime for each rider and no new solution check from a full
    // elevator.
    candidate->AddCharacter(character, false);
  }
  AudioManager::PlayMoveSE();
  StageClear(true);
}

// ---- leaving a stage ----

void StageController::GiveUp() {
  // Turns the clear panel into a try-again panel by hiding its title, card and coin notice. The
  // stage number is left alone, so the button opens the same stage again.
  UIParts::SetShown(stageUI, false);
  UIParts::SetShown(textStageClear, false);
  ShowTitleCard(false);
  UIParts::SetShown(coins, false);
  UIParts::SetText(UIParts::TextAt(stageClearUI, "ButtonNextStage/Text"),
                   Localize::TextOf("TRY_AGAIN"));
  UIParts::SetShown(UIParts::Part(stageClearUI, "ButtonNextStage"), true);
  UIParts::SetShown(stageClearUI, true);
  // The panel's buttons need input, while the 3D scene behind them must not react to taps.
  SetScenePickingEnabled(false);
  SetInputEnabled(true);
}

void StageController::ShowTitleCard(bool shown) {
  // The card behind the clear title and the coin notice goes with the title, so that the
  // try-again panel is only its buttons and leaves the answer in view.
  if (GameObject* card = stageClearUI ? stageClearUI->Find("TitleCard") : nullptr) {
    card->SetActive(shown);
  }
}

void StageController::OnClickNextStage() {
  // The clear title is shown only on the panel of a clear; a try-again panel hides it.
  bool afterClear = textStageClear && textStageClear->gameObject().activeSelf();
  AudioManager::PlayButtonSE();
  UIParts::SetShown(stageClearUI, false);
  // After a clear, stage already holds the next number; after giving up it is still the same one.
  stageSelectController->OnClickStageButton(stage);
  SetScenePickingEnabled(true);
  if (afterClear) {
    AnalyticsManager::NextStage(stage);
    if (AdController::instance != nullptr) {
      AdController::instance->ShowInterstitial();
    }
  } else {
    AnalyticsManager::Retry(stage);
  }
}

void StageController::ReturnToStageSelect() {
  // A stage left while it is still opening or clearing must not come back over the screen.
  startStageHandle_.Stop();
  stageClearHandle_.Stop();
  characterGenerator->DestroyCharacters();
  // Goes over all elevators, not just the first nElevators, and Init with no controller hides
  // each.
  for (const Ref<Elevator>& elevator : elevators) {
    if (elevator) {
      elevator->Init(nullptr, 0.0f);
    }
  }
  characters.reset();
  UIParts::SetShown(stageUI, false);
  UIParts::SetShown(stageClearUI, false);
  // A finished clear or a try-again panel leaves scene picking off, and the demo starts with it on
  // again.
  SetScenePickingEnabled(true);
  demoController->StartDemo(true);
  stageSelectController->ShowStageSelect(stage);
  if (AdController::instance != nullptr) {
    AdController::instance->ShowInterstitial();
  }
}

float StageController::Round(float value) const {
  // For example, 137 becomes 140 with decimals -1 and stays 137 with decimals 0.
  return PuzzleSetup::Round(value, decimals);
}

// ---- the clear ----

void StageController::StageClear(bool wait) {
  stageClearHandle_ = StartSequence(*this, StageClearSequence(wait));
}

// The order counts: RecordClear raises the clear count that GetCoins and IsMilestone test for a
// first clear, and stage is raised only after every step that names, pays or shows the cleared
// stage.
Sequence StageController::StageClearSequence(bool wait) {
  AnalyticsManager::StageClear(stage);
  if (wait) {
    co_await Wait(WAIT_CLEAR);
  }
  AudioManager::PlayClearSE();
  RecordClear();
  UIParts::SetText(textStageClear.get(),
                   Placeholder::Replace(Localize::TextOf("STAGE_CLEAR"), std::to_string(stage)));
  GetCoins();
  // The clear, the hint charge and the reward reach the disk together: a save in between would
  // let a crash keep the clear and lose its coin for good.
  UserData::GetInstance().Save();
  UIParts::SetShown(textStageClear, true);
  ShowTitleCard(true);
  ShowNextStageButton();
  UIParts::SetShown(stageUI, false);
  UIParts::SetShown(stageClearUI, true);
  if (IsMilestone()) {
    ShowMilestone();
    co_await Wait(WAIT_MILESTONE);
  }
  // The last stage keeps its number, as there is none to move on to.
  if (stage < LAST_STAGE) {
    stage += 1;
  }
  SetScenePickingEnabled(false);
  SetInputEnabled(true);
}

void StageController::RecordClear() {
  UserData& record = UserData::GetInstance();
  if (stage >= 1 && stage <= static_cast<int>(record.clears.size())) {
    // Stages count from 1 and the record from 0, so stage 1 is entry 0.
    record.clears[static_cast<size_t>(stage - 1)] += 1;
  }
  // The hints used since the start are paid for here, before GetCoins adds the reward.
  record.coins -= hintUsed;
}

// A stage outside the record gives 0, so it never passes as a first clear: no coins and no
// milestone.
int StageController::ClearsOfStage() const {
  const UserData& record = UserData::GetInstance();
  if (stage < 1 || stage > static_cast<int>(record.clears.size())) {
    return 0;
  }
  return record.clears[static_cast<size_t>(stage - 1)];
}

void StageController::ShowNextStageButton() {
  bool hasNext = stage != LAST_STAGE;
  if (hasNext) {
    // Rewritten at each clear, since GiveUp may have left the try-again text on the same button.
    UIParts::SetText(UIParts::TextAt(stageClearUI, "ButtonNextStage/Text"),
                     Localize::TextOf("NEXT_STAGE"));
  }
  UIParts::SetShown(UIParts::Part(stageClearUI, "ButtonNextStage"), hasNext);
}

bool StageController::IsMilestone() const {
  // Holds only on the first clear of the last stage of a block, so a replay does not bring the
  // milestone panel back.
  return stage % STAGES_PER_BLOCK == 0 && stage >= STAGES_PER_BLOCK && stage <= LAST_STAGE &&
         ClearsOfStage() == 1;
}

void StageController::ShowMilestone() {
  std::string number = std::to_string(stage);
  // The keys contain the stage number, such as CLEAR100 for stage 100, so every milestone stage
  // needs its own two texts.
  UIParts::SetText(UIParts::TextAt(breakUI, "TextClear"), Localize::TextOf("CLEAR" + number));
  UIParts::SetText(UIParts::TextAt(breakUI, "TextEnjoy"), Localize::TextOf("ENJOY" + number));
  UIParts::SetShown(breakUI, true);
}

int StageController::CoinsOf(int _stage) {
  // Integer division gives each block one rate, a coin more than the block before. If a block had
  // 50 stages, stage 50 would pay 49 / 50 + 1 = 1 and stage 51 would pay 50 / 50 + 1 = 2.
  return (_stage - 1) / STAGES_PER_BLOCK + 1;
}

std::string StageController::CoinAmountText(int amount) {
  std::string text = std::to_string(amount);
  if (Localize::IsJapanese()) {
    text += " ";
  }
  // Exactly 1 takes the singular text; any other amount takes the plural.
  text += Localize::TextOf(amount == 1 ? "UNIT_COIN" : "UNIT_COINS");
  return text;
}

void StageController::GetCoins() {
  // Relies on RecordClear having counted this clear already: 1 means it is the first.
  if (ClearsOfStage() != 1) {
    UIParts::SetShown(coins, false);  // replays earn nothing
    return;
  }
  int amount = CoinsOf(stage);
  UIParts::SetText(UIParts::TextAt(coins, "Text"),
                   Placeholder::Replace(Localize::TextOf("GET_COINS"), CoinAmountText(amount)));
  UIParts::SetShown(coins, true);
  UserData::GetInstance().RaiseCoins(amount);  // saved with the clear
}

// ---- promotion ----

std::string StageController::PromotionScreenName() const {
  // The promotion buttons report to analytics under the panel they were tapped on; the milestone
  // panel counts only while it and its parents are active.
  return breakUI && breakUI->activeInHierarchy() ? "break" : "info";
}

void StageController::OnClickReview() {
  AudioManager::PlayButtonSE();
  Binding::showThisApp();
  AnalyticsManager::Review(PromotionScreenName());
}

void StageController::OnClickShare() {
  AudioManager::PlayButtonSE();
  Binding::share(Localize::TextOf("SHARE_MESSAGE"));
  AnalyticsManager::Share(PromotionScreenName());
}

void StageController::OnClickApps() {
  AudioManager::PlayButtonSE();
  Binding::showZuzazarUdev();
  AnalyticsManager::Apps(PromotionScreenName());
}

// ---- input switches ----

void StageController::SetInputEnabled(bool enabled) {
  // Switches off the whole event system, buttons included, unlike SetScenePickingEnabled below,
  // which stops only taps on the 3D scene.
  eventSystem->SetEnabled(enabled);
}

void StageController::SetScenePickingEnabled(bool enabled) {
  physicsRaycaster_->SetEnabled(enabled);
}

Sequence StageController::ShowAnswer() {
  return StageHints::ShowAnswer(this);
}

void StageController::ShowHint() {
  // The StageHints object lasts for this call only, so whatever must outlive a hint has to be kept
  // elsewhere.
  StageHints(*this).ShowHint();
}

bool StageController::ShowHint(Ref<Character> character) {
  return StageHints(*this).ShowHint(character);
}

}  // namespace liftload
