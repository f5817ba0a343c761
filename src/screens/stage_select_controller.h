#pragma once

#include <array>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "stage/stage_catalogue.h"

namespace liftload {

class StageButton;
class StageController;
class TitleController;
class UserData;

// The stage select screen: pages of 25 numbered stage buttons, a left and a right page button
// and a button back to the title. It decides how many stages can be chosen at all (STAGES: 100,
// 200 or 300, from the player's progress) and is the one door through which every stage starts
// (OnClickStageButton).
class StageSelectController : public Component {
 public:
  static constexpr int BUTTONS_PER_PAGE = 25;
  static constexpr int ELEVATORS_MIN = StageCatalogue::ELEVATORS_MIN;
  static constexpr int ELEVATORS_MAX = StageCatalogue::ELEVATORS_MAX;
  static constexpr int CHARACTERS_MAX = StageCatalogue::CHARACTERS_MAX;
  // Stages the screen offers, 300 at start; the same number sizes the player record's clears
  // (the game hands it to UserData as its stage count source).
  static inline int STAGES = 300;

  static constexpr const char* PREF_CURRENT_PAGE = "currentPage";

  // Set by the scene.
  Ref<TitleController> titleController;
  Ref<GameObject> stageSelectUI;
  Ref<GameObject> rootOfStageButtons;
  Ref<StageButton> originalStageButton;
  // Builds one more stage button like originalStageButton (the scene's own recipe for it).
  Scene::Template stageButtonTemplate;

  // Found when created.
  Ref<StageController> stageController;
  UserData* userData = nullptr;
  Ref<GameObject> leftButton;
  Ref<GameObject> rightButton;

  std::array<Ref<StageButton>, BUTTONS_PER_PAGE> stageButtons;
  int pages = 0;
  int currentPage = 1;

  void Awake() override;
  void Start() override;

  // Button 0 is the original; buttons 1 to 24 are new copies under rootOfStageButtons.
  void InitButtons();
  // Shows the screen; with a stage number (above 0) it turns to that stage's page and stores
  // it, with -1 it keeps the page.
  void ShowStageSelect(int stage);
  void UpdateButtons();
  // -1 from the left page button, +1 from the right one.
  void OnClickPageButton(int page);
  void OnClickTitle();
  void OnClickStageButton(int stage);

  // STAGES as the player's progress allows: 300 once stage 200 was cleared, 200 once stage 100
  // was, else 100.
  static int SelectableStages(const UserData& record);

 private:
  bool ButtonsReady() const;
};

}  // namespace liftload
