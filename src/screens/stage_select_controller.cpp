/*
 * Runs the paged grid of stage buttons: one fixed set of buttons is given new stage numbers
 * whenever the page changes. ShowStageSelect works out how many stages are on offer before
 * UpdateButtons limits the page to that range and fills the grid. A chosen stage is looked up in
 * the catalogue, then handed to the stage controller. The current page is kept in the preferences
 * between visits.
 */
#include "screens/stage_select_controller.h"

#include <string>

#include "data/user_data.h"
#include "platform/prefs.h"
#include "platform/ui/ui_parts.h"
#include "screens/stage_button.h"
#include "screens/title_controller.h"
#include "services/audio_manager.h"
#include "stage/stage_catalogue.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

constexpr int FIRST_BLOCK_END = 100;
constexpr int SECOND_BLOCK_END = 200;

bool WasCleared(const UserData& record, int stage) {
  // A record shorter than the stage number counts as not cleared.
  const size_t index = static_cast<size_t>(stage - 1);
  return index < record.clears.size() && record.clears[index] >= 1;
}

}  // namespace

// The higher block is tested first, so a clear of stage 200 offers 300 stages whatever the record
// says of stage 100.
int StageSelectController::SelectableStages(const UserData& record) {
  if (WasCleared(record, SECOND_BLOCK_END)) {
    return 300;
  }
  if (WasCleared(record, FIRST_BLOCK_END)) {
    return 200;
  }
  return 100;
}

void StageSelectController::Awake() {
  if (GameObject* gameController = scene().FindWithTag("GameController")) {
    stageController = gameController->GetComponent<StageController>();
  }
  userData = &UserData::GetInstance();
  leftButton = UIParts::Part(stageSelectUI, "ButtonLeft");
  rightButton = UIParts::Part(stageSelectUI, "ButtonRight");
  currentPage = Prefs::GetInt(PREF_CURRENT_PAGE, 0);
}

void StageSelectController::Start() {
  if (!ButtonsReady()) {
    InitButtons();
  }
}

// The first slot stands for the whole set, since InitButtons fills it in the same call as the
// others. This check keeps the copies from being made twice.
bool StageSelectController::ButtonsReady() const {
  return static_cast<bool>(stageButtons[0]);
}

void StageSelectController::InitButtons() {
  stageButtons[0] = originalStageButton;
  for (int i = 1; i < BUTTONS_PER_PAGE; ++i) {
    // Named by slot, so that scripts and people reading a dump can tell the buttons apart.
    GameObject& copy = scene().Instantiate(stageButtonTemplate, rootOfStageButtons.get(),
                                           glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                           "StageButton" + std::to_string(i + 1));
    stageButtons[static_cast<size_t>(i)] = copy.GetComponent<StageButton>();
  }
}

void StageSelectController::ShowStageSelect(int stage) {
  AudioManager::PlayShowStageSelectSE();
  AudioManager::PlayTitleBGM();
  STAGES = SelectableStages(*userData);
  pages = STAGES / BUTTONS_PER_PAGE;
  // Pages count from 1, so the last stage of a page must not spill onto the next: the subtraction
  // comes before the division. With no stage given, the page stays as it was.
  if (stage > 0) {
    currentPage = (stage - 1) / BUTTONS_PER_PAGE + 1;
    Prefs::SetInt(PREF_CURRENT_PAGE, currentPage);
  }
  UpdateButtons();
  stageSelectUI->SetActive(true);
}

void StageSelectController::UpdateButtons() {
  // The screen can be shown in the very frame the scene was built, before its first frame.
  if (!ButtonsReady()) {
    InitButtons();
  }
  // Limits the page as well as setting the arrows, so callers may pass a page out of range. The
  // default of 0 from the preferences becomes page 1 here.
  if (currentPage < 2) {
    currentPage = 1;
    leftButton->SetActive(false);
    rightButton->SetActive(true);
  } else if (currentPage < pages) {
    leftButton->SetActive(true);
    rightButton->SetActive(true);
  } else {
    currentPage = pages;
    leftButton->SetActive(true);
    rightButton->SetActive(false);
  }
  for (int i = 0; i < BUTTONS_PER_PAGE; ++i) {
    if (StageButton* button = stageButtons[static_cast<size_t>(i)].get()) {
      button->Init(this, (currentPage - 1) * BUTTONS_PER_PAGE + i + 1);
    }
  }
}

void StageSelectController::OnClickPageButton(int page) {
  AudioManager::PlayPageSE();
  // The argument is a step added to the current page, not a page number. The new page is not saved
  // until a stage button is clicked.
  currentPage += page;
  UpdateButtons();
}

void StageSelectController::OnClickTitle() {
  AudioManager::PlayButtonSE();
  stageSelectUI->SetActive(false);
  titleController->ShowTitle();
}

void StageSelectController::OnClickStageButton(int stage) {
  AudioManager::PlayStageSelectSE();
  Prefs::SetInt(PREF_CURRENT_PAGE, currentPage);
  const std::optional<StageParameters> parameters = StageCatalogue::Lookup(stage);
  // A stage the catalogue does not have leaves the select screen open.
  if (!parameters) {
    return;
  }
  stageSelectUI->SetActive(false);
  stageController->StartStage(parameters->stage, parameters->nElevators, parameters->nCharacters,
                              parameters->decimals);
}

}  // namespace liftload
