/*
 * Runs the collection screen: it builds a shelf of figures for a weight class when its tab is
 * first needed, keeps it for later visits and swaps the main camera for the shelf camera while a
 * shelf shows. The unlock flags and coins in UserData decide which figures are silhouettes and
 * which of the find and movie buttons appears. A find marks the next locked model, hides the list,
 * starts the reveal and takes the price; the reveal later calls ShowCharacterList again with no
 * origin. Awake has to run first, since it looks up the widgets and controllers used by the rest.
 */
#include "collection/character_list_controller.h"

#include <fmt/format.h>

#include "collection/character_find_controller.h"
#include "collection/character_list_character.h"
#include "data/user_data.h"
#include "platform/camera.h"
#include "platform/check.h"
#include "platform/engine.h"
#include "platform/locale.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_mesh_agent.h"
#include "platform/screen_shape.h"
#include "platform/sequence_scheduler.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_parts.h"
#include "screens/title_controller.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "services/localize.h"
#include "stage/character_generator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

constexpr float SHELF_COLUMNS = 3.0f;   // the shelf is three screen-widths-per-height wide
constexpr float SHELF_RAISE = 3.0f;     // the top row above the reference height
constexpr float SHELF_ROW_STEP = 2.0f;  // units between rows
constexpr const char* WAVE_DASH = "\xE3\x80\x9C";  // U+301C between the two bounds
constexpr float TAB_CURRENT_SCALE = 1.0f;
constexpr float TAB_OTHER_SCALE = 0.8f;

void SetScale(const Ref<GameObject>& tab, float scale) {
  if (tab) {
    tab->transform().localScale = glm::vec3(scale);
  }
}

// Our figures are made of parts (body, hair, the thing they carry), each a renderer of its
// own: the whole figure takes the tint, so that a silhouette is black all over.
void Tint(GameObject& model, const glm::vec4& color) {
  for (MeshRenderer* renderer : model.GetComponentsInChildren<MeshRenderer>(true)) {
    renderer->color = color;
  }
}

}  // namespace

void CharacterListController::Awake() {
  if (GameObject* gameController = scene().FindWithTag("GameController")) {
    characterGenerator = gameController->GetComponent<CharacterGenerator>();
  }
  characterFindController = GetComponent<CharacterFindController>();
  LIFTLOAD_CHECK(characterGenerator, "the scene puts a CharacterGenerator on the GameController");
  LIFTLOAD_CHECK(characterFindController, "the scene puts the find controller beside the list's");
  LIFTLOAD_CHECK(titleController, "the scene sets the list's titleController");
  userData = &UserData::GetInstance();
  _transform = &transform();
  _transformUI = characterListUI ? &characterListUI->transform() : nullptr;
  labelNew = gameObject().Find("LabelNew");
  textCoins = UIParts::Under<Text>(characterListUI, "Coin/Text");
  for (int i = 0; i < CLASSES; ++i) {
    // Buttons are named after the lower bound of their class, so class 0 looks for Button20 and
    // class 5 for Button80. Changing a lower bound in listWeights means renaming the button in the
    // scene too.
    const std::string path =
        fmt::format("CharacterList/TabButtons/Button{}", listWeights[static_cast<size_t>(i)][0]);
    tabButtons[static_cast<size_t>(i)] = UIParts::Part(characterListUI, path.c_str());
  }
  SetScale(tabButtons[0], TAB_CURRENT_SCALE);
  InitTabButtons();
  buttonFind = UIParts::Under<Button>(characterListUI, "ButtonFind");
  LIFTLOAD_CHECK(buttonFind, "the scene builds \"ButtonFind\" in characterListUI");
  textButtonFind = UIParts::Under<Text>(characterListUI, "ButtonFind/Text");
  buttonMovie = UIParts::Under<Button>(characterListUI, "ButtonMovie");
  textButtonMovie = UIParts::Under<Text>(characterListUI, "ButtonMovie/Text");
}

void CharacterListController::Start() {
  gameObject().SetActive(false);
}

// When another screen opens the list, _orgUI is that screen's UI: it is remembered and hidden, and
// the list starts on tab 0. After a reveal it is null, and the tab and the label stay as
// UnlockNewCharacter left them.
void CharacterListController::ShowCharacterList(Ref<GameObject> _orgUI) {
  if (_orgUI) {
    AudioManager::PlayButtonSE();
    orgUI = _orgUI;
    orgUI->SetActive(false);
    UIParts::SetShown(labelNew, false);
    OnClickTabButton(0);
  }
  ShowCoins();
  UpdateFindButton();
  InitTabButtons();
  // -1 means there is no shelf to hide. The call is needed on the first opening, where
  // OnClickTabButton(0) returns early because tab 0 is already current and no shelf has been built
  // yet.
  InitCharacters(-1, currentTab);
  UIParts::SetShown(characterListUI, true);
  gameObject().SetActive(true);
  ShowShelf(currentTab, true);
}

void CharacterListController::OnClickTabButton(int index) {
  if (index == currentTab || index < 0 || index >= CLASSES) {
    return;
  }
  AudioManager::PlayButtonSE();
  SetScale(tabButtons[static_cast<size_t>(currentTab)], TAB_OTHER_SCALE);
  SetScale(tabButtons[static_cast<size_t>(index)], TAB_CURRENT_SCALE);
  InitCharacters(currentTab, index);
}

std::string CharacterListController::TabCaption(int weightClass, bool pounds) {
  const std::array<int, 2>& bounds = listWeights.at(static_cast<size_t>(weightClass));
  if (!pounds) {
    return fmt::format("{}{}{}", bounds[0], WAVE_DASH, bounds[1]);
  }
  // Adding a half before the cut to an integer rounds to the nearest pound. Class 1 has the bounds
  // 40 and 50: 40 * 2.5 is 100 and 50 * 2.5 is 125, so its tab reads 100 to 125.
  const auto inPounds = [](int kilograms) {
    return static_cast<long long>(static_cast<float>(kilograms) * CAPTION_POUNDS_FACTOR + 0.5f);
  };
  return fmt::format("{}{}{}", inPounds(bounds[0]), WAVE_DASH, inPounds(bounds[1]));
}

// Captions are rewritten only when the player's unit differs from the one last written. isPound
// starts false, so the scene's own captions are taken to be in kilograms and stay until pounds are
// chosen.
void CharacterListController::InitTabButtons() {
  if (userData == nullptr || userData->isPound == isPound) {
    return;
  }
  isPound = userData->isPound;
  for (int i = 0; i < CLASSES; ++i) {
    const Ref<GameObject>& tab = tabButtons[static_cast<size_t>(i)];
    GameObject* caption = tab ? tab->Find("Text") : nullptr;
    if (Text* text = caption != nullptr ? caption->GetComponent<Text>() : nullptr) {
      text->text = TabCaption(i, isPound);
    }
  }
}

float CharacterListController::ScreenAspect() {
  glm::vec2 screen{1080.0f, 1920.0f};
  if (Engine* engine = Engine::Current()) {
    // A taller screen frames the shelf as its 9:16 middle: the rest is room above and below.
    screen = ScreenShape::Framing(engine->screenSize());
  }
  return screen.x / screen.y;
}

glm::vec3 CharacterListController::ShelfPosition(int k, float screenAspect) {
  const float s = SHELF_COLUMNS * screenAspect;
  const float x0 = -s / 2.0f;
  glm::vec3 place{x0, characterPosition.y + SHELF_RAISE, characterPosition.z};
  // Steps through the grid, three figures to a row. At 9:16 the aspect is 0.5625 and s is 1.6875,
  // so the columns lie at x = -0.84375, 0.84375 and 2.53125. Model 3 would land at 4.21875, past
  // the limit of 3.375, so it wraps to the first column and y drops from 82.3 to 80.3.
  for (int placed = 0; placed < k; ++placed) {
    place.x += s;
    if (place.x > 2.0f * s) {
      place.y -= SHELF_ROW_STEP;
      place.x = x0;
    }
  }
  return place;
}

void CharacterListController::InitCharacters(int indexCurrent, int indexTo) {
  if (indexCurrent >= 0) {
    ShowShelf(indexCurrent, false);
  }
  Ref<GameObject>& shelf = listRootOfCharacters.at(static_cast<size_t>(indexTo));
  if (shelf) {
    shelf->SetActive(true);
  } else {
    shelf = BuildShelf(indexTo);
  }
  currentTab = indexTo;
  if (indexCurrent >= 0) {
    ShowShelf(indexTo, true);
  }
}

Ref<GameObject> CharacterListController::BuildShelf(int weightClass) {
  GameObject& container = scene().CreateObject(
      fmt::format("Characters{}", listWeights[static_cast<size_t>(weightClass)][0]));
  container.SetParent(&gameObject(), true);
  // The proportions of the screen as it is now; the shelf keeps them.
  const float aspect = ScreenAspect();
  const std::vector<Scene::Template>& models = characterGenerator->ModelList(weightClass);
  // Figures are added in model order, and UnlockNewCharacter relies on it: child k of the shelf
  // has to be model k of the class.
  for (int k = 0; k < static_cast<int>(models.size()); ++k) {
    GameObject& figure = scene().Instantiate(models[static_cast<size_t>(k)], &container,
                                             ShelfPosition(k, aspect), characterRotation);
    figure.AddComponent<CharacterListCharacter>();
    if (!IsUnlocked(weightClass, k)) {
      Tint(figure, SILHOUETTE);
    }
  }
  return container;
}

// The shelf camera shows the shelf in the screen's place of the building's view; the main
// camera rests meanwhile, so that the building is not drawn under it.
void CharacterListController::ShowShelf(int weightClass, bool shown) {
  const Ref<GameObject>& shelf = listRootOfCharacters.at(static_cast<size_t>(weightClass));
  UIParts::SetShown(shelf, shown);
  if (!shelfCamera) {
    return;
  }
  // Only the step from off to on takes the main camera. A second call with the shelf already on,
  // as ShowCharacterList makes after a tab change, leaves the remembered camera alone.
  if (shown && !shelfCamera->gameObject().activeSelf()) {
    if (Camera* main = Camera::main()) {
      main->SetEnabled(false);
      restMainCamera_ = *main;
    }
  }
  shelfCamera->gameObject().SetActive(shown);
  if (!shown && restMainCamera_) {
    restMainCamera_->SetEnabled(true);
    restMainCamera_ = nullptr;
  }
}

bool CharacterListController::IsUnlocked(int weightClass, int model) const {
  if (userData == nullptr || !userData->listIsUnlockCharacters) {
    return false;
  }
  const UserData::UnlockLists& lists = *userData->listIsUnlockCharacters;
  if (weightClass >= static_cast<int>(lists.size())) {
    return false;
  }
  const auto& flags = lists[static_cast<size_t>(weightClass)];
  return flags && model < static_cast<int>(flags->size()) && (*flags)[static_cast<size_t>(model)];
}

void CharacterListController::SetUnlocked(int weightClass, int model) {
  if (userData == nullptr || !userData->listIsUnlockCharacters) {
    return;
  }
  UserData::UnlockLists& lists = *userData->listIsUnlockCharacters;
  if (weightClass < static_cast<int>(lists.size())) {
    auto& flags = lists[static_cast<size_t>(weightClass)];
    if (flags && model < static_cast<int>(flags->size())) {
      (*flags)[static_cast<size_t>(model)] = true;
    }
  }
}

int CharacterListController::ModelCount(int weightClass) const {
  return characterGenerator ? static_cast<int>(characterGenerator->ModelList(weightClass).size())
                            : 0;
}

// Looks only at flags on record: a class whose list is missing is passed over, while a player
// without any lists counts as incomplete.
bool CharacterListController::CheckCompleteCharacters() const {
  if (userData == nullptr || !userData->listIsUnlockCharacters) {
    return false;
  }
  for (const auto& flags : *userData->listIsUnlockCharacters) {
    if (!flags) {
      continue;
    }
    for (bool unlocked : *flags) {
      if (!unlocked) {
        return false;
      }
    }
  }
  return true;
}

bool CharacterListController::IsVideoOffered() const {
  return RewardedVideoRule::IsSpacedOut(userData) && RewardedVideoClient::Instance().IsLoaded();
}

bool CharacterListController::IsMovieTheOffer() const {
  const int coins = userData != nullptr ? userData->coins : 0;
  return coins < FIND_COST && IsVideoOffered();
}

void CharacterListController::Update() {
  // Compared with the choice UpdateFindButton last stored, so the buttons are redone when the
  // offer changes and not in every frame.
  if (characterListUI && characterListUI->activeSelf() && IsMovieTheOffer() != movieOffered_) {
    UpdateFindButton();
  }
}

// With 12 coins the find button is active; with 7 and a video ready the movie button takes its
// place; with 7 and no video the find button stays visible but cannot be pressed. A complete
// collection hides the find button, yet a player short of coins can still be offered the video.
void CharacterListController::UpdateFindButton() {
  const int coins = userData != nullptr ? userData->coins : 0;
  movieOffered_ = IsMovieTheOffer();
  if (CheckCompleteCharacters()) {
    UIParts::SetShown(buttonFind, false);
  } else {
    UIParts::SetText(textButtonFind, Localize::CoinsText("FIND_NEW_CHARACTER", FIND_COST));
    UIParts::SetShown(buttonMovie, false);
    buttonFind->interactable = coins >= FIND_COST;
    UIParts::SetShown(buttonFind, true);
  }
  if (coins >= FIND_COST) {
    UIParts::SetShown(buttonMovie, false);
    return;
  }
  if (movieOffered_) {
    UIParts::SetShown(buttonFind, false);
    UIParts::SetText(textButtonMovie, Localize::CoinsText("MOVIE_REWARD", VIDEO_REWARD));
    UIParts::SetShown(buttonMovie, true);
    return;
  }
  UIParts::SetShown(buttonMovie, false);
}

// Tries the first model of each class, then the second of each, skipping classes that have run
// out. With two models in class 0, one in class 1 and none elsewhere, the order is class 0 model
// 0, class 1 model 0, class 0 model 1. Once no class reaches position k, an empty template is
// returned.
Scene::Template CharacterListController::UnlockNewCharacter() {
  for (int k = 0;; ++k) {
    bool anyClassHasPosition = false;
    for (int i = 0; i < CLASSES; ++i) {
      if (k >= ModelCount(i)) {
        continue;
      }
      anyClassHasPosition = true;
      if (IsUnlocked(i, k)) {
        continue;
      }
      SetUnlocked(i, k);
      // Has to follow SetUnlocked: a shelf built here for the first time reads the flag to choose
      // its tints. A shelf built earlier still holds the black figure, which is why the tint is
      // also set below.
      OnClickTabButton(i);
      const Ref<GameObject>& shelf = listRootOfCharacters[static_cast<size_t>(i)];
      if (shelf && k < shelf->childCount()) {
        GameObject& figure = *shelf->GetChild(k);
        Tint(figure, FOUND_TINT);
        if (labelNew) {
          // The label becomes a child of the figure, not of the shelf, so the positions GetChild
          // counts do not shift.
          labelNew->SetParent(&figure, false);
          labelNew->SetActive(true);
        }
      }
      return characterGenerator->ModelList(i)[static_cast<size_t>(k)];
    }
    if (!anyClassHasPosition) {
      return {};
    }
  }
}

void CharacterListController::OnClickFind() {
  if (CheckCompleteCharacters() || userData == nullptr || userData->coins < FIND_COST) {
    UpdateFindButton();
    return;
  }
  Scene::Template model = UnlockNewCharacter();
  // Hiding the shelf also turns the main camera back on, and the reveal is seen through that one.
  ShowShelf(currentTab, false);
  UIParts::SetShown(characterListUI, false);
  liftload::StartSequence(*this, characterFindController->ShowCharacterFind(model));
  userData->coins -= FIND_COST;
  userData->unlockCharacters += 1;
  // Comes after the flag, the coins and the count have all changed, so this save carries the new
  // character together with its price.
  userData->Save();
  AnalyticsManager::UnlockNewCharacter(userData->unlockCharacters);
}

// Rewarded video: the one shared client pays the screen that started the video, once.
void CharacterListController::OnClickMovie() {
  RewardedVideoRule::ShowFor(Ref<CharacterListController>(this));
}

void CharacterListController::HandleRewardBasedVideoRewarded(
    RewardedVideoClient& sender, const RewardedVideoClient::Reward& args) {
  (void)sender;
  (void)args;  // the payment is fixed, whatever the network says the video was worth
  if (userData == nullptr) {
    return;
  }
  // Paid first, because both refreshes below read the coins.
  RewardedVideoRule::Pay(*userData);
  UpdateFindButton();
  ShowCoins();
}

void CharacterListController::OnClickTitle() {
  // The figure of the last reveal may still be in the building, so it is removed before the title
  // takes over.
  if (characterFindController->agent) {
    scene().Destroy(&characterFindController->agent->gameObject());
  }
  AudioManager::PlayButtonSE();
  ShowShelf(currentTab, false);
  gameObject().SetActive(false);
  UIParts::SetShown(characterListUI, false);
  titleController->ShowTitle();
}

void CharacterListController::ShowCoins() {
  UIParts::SetText(textCoins, Locale::Format(userData != nullptr ? userData->coins : 0, 0));
}

}  // namespace liftload
