#include "screens/keyboard_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/pointer_handlers.h"
#include "platform/transform.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"
#include "screens/quit_controller.h"
#include "services/audio_manager.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

constexpr std::string_view PAUSE_BUTTON = "StageUI/Buttons/ButtonPause";
constexpr std::string_view HINT_BUTTON = "StageUI/Buttons/ButtonHint";
constexpr std::string_view TITLE_START_BUTTON = "TitleUI/Buttons/ButtonStart";
// The page buttons of the screens with pages: left, then right.
constexpr std::array<std::array<std::string_view, 2>, 2> PAGE_BUTTONS{{
    {"StageSelectUI/ButtonLeft", "StageSelectUI/ButtonRight"},
    {"HelpUI/ButtonLeft", "HelpUI/ButtonRight"},
}};

// What Esc presses: the first of these a tap could reach now, the panels on top first. A stage
// in play pauses; the title screen asks whether to quit instead (see GoBack).
constexpr std::array<std::string_view, 13> BACK_BUTTONS{
    "QuitUI/ButtonQuitCancel",
    "BreakUI/ButtonClose",
    "SoundUI/ButtonOK",
    "ConfigUI/ButtonOK",
    "InfoUI/ButtonOK",
    "HelpUI/ButtonOK",
    "PauseUI/ButtonResume",
    "HintUI/ButtonResume",
    "StageClearUI/ButtonStageSelect",
    PAUSE_BUTTON,
    "StageSelectUI/ButtonTitle",
    "CharacterFindUI/ButtonList",
    "CharacterListUI/ButtonTitle",
};
// A panel of another screen (the help pages, say) is closed by its own button of these names.
constexpr std::array<std::string_view, 4> CLOSING_NAMES{"ButtonClose", "ButtonOK", "ButtonBack",
                                                        "ButtonResume"};

// Where the focus starts when a screen or panel comes up: the way forward.
constexpr std::array<std::string_view, 9> DEFAULT_BUTTONS{
    "StageClearUI/ButtonNextStage",
    "QuitUI/ButtonQuitCancel",
    "PauseUI/ButtonResume",
    "HintUI/ButtonHint",
    "HintUI/ButtonMovie",
    "CharacterFindUI/ButtonList",
    "CharacterListUI/ButtonFind",
    "CharacterListUI/ButtonMovie",
    TITLE_START_BUTTON,
};

// Pressable, and a tap at its centre would land on it rather than on a panel over it.
bool IsReachable(const GameObject& element) {
  if (!UIQuery::IsPressable(element)) {
    return false;
  }
  const RectTransform* rect = element.GetComponent<RectTransform>();
  const EventSystem* events = EventSystem::current();
  if (rect == nullptr || events == nullptr) {
    return false;
  }
  const GameObject* hit = events->RaycastUI(rect->ScreenRect().center());
  return element.IsAncestorOrSelfOf(hit);
}

GameObject* Reachable(const Scene& scene, std::string_view path) {
  GameObject* element = UIQuery::Find(scene, path).element;
  return element != nullptr && IsReachable(*element) ? element : nullptr;
}

// A tap's last step: the click handler of the element (a button's or a toggle's).
void Press(GameObject& element) {
  for (const auto& component : element.components()) {
    if (auto* handler = dynamic_cast<IPointerClickHandler*>(component.get())) {
      PointerEventData data;
      data.pressed = &element;
      if (const RectTransform* rect = element.GetComponent<RectTransform>()) {
        data.position = rect->ScreenRect().center();
        data.pressPosition = data.position;
      }
      handler->OnPointerClick(data);
      return;
    }
  }
}

glm::vec2 Direction(Key key) {
  switch (key) {
    case Key::Left:
      return {-1.0f, 0.0f};
    case Key::Right:
      return {1.0f, 0.0f};
    case Key::Up:
      return {0.0f, -1.0f};
    case Key::Down:
      return {0.0f, 1.0f};
    default:
      return {0.0f, 0.0f};
  }
}

// The index of the nearest point in a direction on the screen (y grows downwards), favouring
// points straight ahead over ones off to the side; -1 when none lies that way.
int NearestInDirection(const std::vector<glm::vec2>& points, int from, glm::vec2 direction) {
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (i == from) {
      continue;
    }
    glm::vec2 offset = points[static_cast<size_t>(i)] - points[static_cast<size_t>(from)];
    float ahead = glm::dot(offset, direction);
    if (ahead <= 1.0f) {
      continue;
    }
    float aside = std::fabs(offset.x * direction.y - offset.y * direction.x);
    float score = ahead + 2.0f * aside;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

int Cycle(int index, int step, int count) {
  return ((index + step) % count + count) % count;
}

}  // namespace

void KeyboardController::Awake() {
  if (Engine* engine = Engine::Current()) {
    Ref<KeyboardController> self(this);
    keyListener_ = engine->AddKeyListener([self](const KeyEvent& key) {
      if (self) {
        self->OnKey(key);
      }
    });
  }
}

void KeyboardController::OnDestroy() {
  if (keyListener_ != 0) {
    if (Engine* engine = Engine::Current()) {
      engine->RemoveKeyListener(keyListener_);
    }
    keyListener_ = 0;
  }
}

void KeyboardController::OnKey(const KeyEvent& key) {
  const EventSystem* events = EventSystem::current();
  if (events == nullptr || !events->enabled() || !events->gameObject().activeInHierarchy()) {
    return;
  }
  keyboardUsed_ = true;
  std::vector<KeyAction> actions = KeyMap::ActionsOf(key);
  if (actions.empty()) {
    return;
  }
  if (IsStageInPlay()) {
    OnStageKey(actions.front(), key);
    return;
  }
  // Left and Right turn the pages of stage select and help before they move the focus.
  const bool turnsPages =
      std::find(actions.begin(), actions.end(), KeyAction::TurnPage) != actions.end();
  OnScreenKey(turnsPages ? KeyAction::TurnPage : actions.front(), key);
}

bool KeyboardController::IsStageInPlay() const {
  return stageController && stageController->characters.has_value() &&
         Reachable(scene(), PAUSE_BUTTON) != nullptr;
}

Ref<Character> KeyboardController::focusedPerson() const {
  return stageController ? stageController->selectedCharacter : nullptr;
}

// ---- a stage ----

void KeyboardController::OnStageKey(KeyAction action, const KeyEvent& key) {
  switch (action) {
    case KeyAction::MoveFocus:
      MovePersonFocus(key);
      break;
    case KeyAction::Board:
      BoardFocused(key.Digit().value_or(0));
      break;
    case KeyAction::Leave:
      LeaveFocused();
      break;
    case KeyAction::Back:
      if (GameObject* pause = Reachable(scene(), PAUSE_BUTTON)) {
        Press(*pause);
      }
      break;
    case KeyAction::Hint:
      if (GameObject* hint = Reachable(scene(), HINT_BUTTON)) {
        Press(*hint);
      }
      break;
    case KeyAction::Press:
    case KeyAction::TurnPage:
      break;
  }
}

// The people the player may move, in reading order: the floor row by row, then each elevator's
// riders in boarding order. Locked (hinted) people and those still walking in are left out.
std::vector<Ref<Character>> KeyboardController::People() const {
  std::vector<Ref<Character>> floor;
  std::vector<Ref<Character>> riders;
  if (!stageController || !stageController->characters) {
    return floor;
  }
  for (const Ref<Character>& person : *stageController->characters) {
    if (person && !person->IsDeaf() && !person->elevator) {
      floor.push_back(person);
    }
  }
  std::sort(floor.begin(), floor.end(), [](const Ref<Character>& a, const Ref<Character>& b) {
    if (a->orgPos.z != b->orgPos.z) {
      return a->orgPos.z < b->orgPos.z;
    }
    return a->orgPos.x < b->orgPos.x;
  });
  for (const Ref<Elevator>& elevator : stageController->elevators) {
    if (!elevator || !elevator->stageController) {
      continue;
    }
    for (const Ref<Character>& rider : elevator->characters) {
      if (rider && !rider->IsDeaf()) {
        riders.push_back(rider);
      }
    }
  }
  floor.insert(floor.end(), riders.begin(), riders.end());
  return floor;
}

void KeyboardController::MovePersonFocus(const KeyEvent& key) {
  std::vector<Ref<Character>> people = People();
  if (people.empty()) {
    return;
  }
  Ref<Character> current = focusedPerson() ? focusedPerson() : personAnchor_;
  auto at = std::find(people.begin(), people.end(), current);
  if (at == people.end()) {
    FocusPerson(key.shift ? people.back() : people.front(), true);
    return;
  }
  const int index = static_cast<int>(at - people.begin());
  const int count = static_cast<int>(people.size());
  if (key.key == Key::Tab) {
    FocusPerson(people[static_cast<size_t>(Cycle(index, key.shift ? -1 : 1, count))], true);
    return;
  }
  Camera* camera = Camera::main();
  if (camera == nullptr) {
    return;
  }
  std::vector<glm::vec2> points;
  for (const Ref<Character>& person : people) {
    points.emplace_back(camera->WorldToScreenPoint(person->transform().position()));
  }
  const int next = NearestInDirection(points, index, Direction(key.key));
  if (next >= 0) {
    FocusPerson(people[static_cast<size_t>(next)], true);
  } else if (!focusedPerson()) {
    FocusPerson(people[static_cast<size_t>(index)], true);
  }
}

// Selects the person as a tap does, with the tap's sound when asked for.
void KeyboardController::FocusPerson(Ref<Character> person, bool withSound) {
  if (!person) {
    return;
  }
  if (Ref<Character> selected = focusedPerson()) {
    if (selected == person) {
      return;
    }
    selected->Deselect();
    if (selected->elevator) {
      selected->elevator->Layout();  // back to its place among the riders
    }
  }
  if (withSound) {
    AudioManager::PlayCharacterClickSE();
  }
  person->Select();
  personAnchor_ = person;
}

void KeyboardController::BoardFocused(int elevatorNumber) {
  Ref<Character> person = focusedPerson();
  if (!person || elevatorNumber < 1 || elevatorNumber > stageController->nElevators ||
      elevatorNumber > StageController::ELEVATOR_COUNT) {
    return;
  }
  Ref<Elevator> target = stageController->elevators[static_cast<size_t>(elevatorNumber - 1)];
  if (!target || !target->stageController) {
    return;
  }
  const bool fromFloor = !person->elevator;
  if (person->Board(target)) {
    personAnchor_ = person;
    if (fromFloor) {
      FocusNextOnFloor(person);
    }
  }
}

void KeyboardController::LeaveFocused() {
  Ref<Character> person = focusedPerson();
  if (person && person->Leave()) {
    personAnchor_ = person;
  }
}

// After a person boards from the floor the focus goes on to the next one left there, so that
// a row of people can be sent off digit after digit. Not once the stage is solved.
void KeyboardController::FocusNextOnFloor(const Ref<Character>& after) {
  const EventSystem* events = EventSystem::current();
  if (events == nullptr || !events->enabled() || !IsStageInPlay()) {
    return;
  }
  std::vector<Ref<Character>> floor;
  for (const Ref<Character>& person : People()) {
    if (!person->elevator) {
      floor.push_back(person);
    }
  }
  if (floor.empty()) {
    return;
  }
  Ref<Character> next = floor.front();
  for (const Ref<Character>& person : floor) {
    if (person->orgPos.z > after->orgPos.z ||
        (person->orgPos.z == after->orgPos.z && person->orgPos.x > after->orgPos.x)) {
      next = person;
      break;
    }
  }
  FocusPerson(next, false);
}

// ---- the other screens ----

void KeyboardController::OnScreenKey(KeyAction action, const KeyEvent& key) {
  switch (action) {
    case KeyAction::TurnPage:
      if (!TurnPage(key)) {
        MoveButtonFocus(key);
      }
      break;
    case KeyAction::MoveFocus:
      MoveButtonFocus(key);
      break;
    case KeyAction::Press:
      PressFocused();
      break;
    case KeyAction::Back:
      GoBack();
      break;
    case KeyAction::Board:
    case KeyAction::Leave:
    case KeyAction::Hint:
      break;
  }
}

std::vector<GameObject*> KeyboardController::ReachableButtons() const {
  std::vector<GameObject*> buttons;
  for (GameObject* element : UIQuery::Elements(scene())) {
    if (IsReachable(*element)) {
      buttons.push_back(element);
    }
  }
  return buttons;
}

GameObject* KeyboardController::DefaultButton(const std::vector<GameObject*>& buttons) const {
  for (std::string_view path : DEFAULT_BUTTONS) {
    if (GameObject* button = Reachable(scene(), path)) {
      return button;
    }
  }
  // On the stage select screen: the last stage that can be played on the page, the next one to
  // play for a player going through them in order.
  GameObject* lastStage = nullptr;
  for (GameObject* button : buttons) {
    if (button->name().starts_with("StageButton")) {
      lastStage = button;
    }
  }
  if (lastStage != nullptr) {
    return lastStage;
  }
  return buttons.empty() ? nullptr : buttons.front();
}

void KeyboardController::MoveButtonFocus(const KeyEvent& key) {
  std::vector<GameObject*> buttons = ReachableButtons();
  if (buttons.empty()) {
    focusedButton_ = nullptr;
    return;
  }
  auto at = std::find(buttons.begin(), buttons.end(), focusedButton_.get());
  if (at == buttons.end()) {
    focusedButton_ = DefaultButton(buttons);
    return;
  }
  const int index = static_cast<int>(at - buttons.begin());
  const int count = static_cast<int>(buttons.size());
  if (key.key == Key::Tab) {
    focusedButton_ = buttons[static_cast<size_t>(Cycle(index, key.shift ? -1 : 1, count))];
    return;
  }
  std::vector<glm::vec2> points;
  for (GameObject* button : buttons) {
    points.push_back(button->GetComponent<RectTransform>()->ScreenRect().center());
  }
  const int next = NearestInDirection(points, index, Direction(key.key));
  if (next >= 0) {
    focusedButton_ = buttons[static_cast<size_t>(next)];
  }
}

void KeyboardController::PressFocused() {
  GameObject* focused = focusedButton_.get();
  if (focused == nullptr || !IsReachable(*focused)) {
    focused = DefaultButton(ReachableButtons());
  }
  if (focused != nullptr) {
    Press(*focused);
  }
}

void KeyboardController::GoBack() {
  for (std::string_view path : BACK_BUTTONS) {
    if (GameObject* button = Reachable(scene(), path)) {
      Press(*button);
      return;
    }
  }
  if (Reachable(scene(), TITLE_START_BUTTON) != nullptr) {
    if (quitController) {
      quitController->Ask();
    }
    return;
  }
  for (GameObject* button : ReachableButtons()) {
    if (std::find(CLOSING_NAMES.begin(), CLOSING_NAMES.end(), button->name()) !=
        CLOSING_NAMES.end()) {
      Press(*button);
      return;
    }
  }
}

bool KeyboardController::TurnPage(const KeyEvent& key) {
  if (key.key != Key::Left && key.key != Key::Right) {
    return false;
  }
  const size_t way = key.key == Key::Left ? 0 : 1;
  for (const auto& buttons : PAGE_BUTTONS) {
    if (GameObject* page = Reachable(scene(), buttons[way])) {
      Press(*page);
      // The page's buttons are new stages: the focus starts again on the page.
      focusedButton_ = nullptr;
      return true;
    }
    // A screen with pages but none that way turns nothing; other screens move focus.
    if (Reachable(scene(), buttons[1 - way]) != nullptr) {
      return true;
    }
  }
  return false;
}

// ---- the visible focus ----

void KeyboardController::LateUpdate() {
  // A player who goes back to the pointer sees no keyboard focus until the next key.
  if (const EventSystem* events = EventSystem::current();
      events != nullptr && events->isPointerDown()) {
    keyboardUsed_ = false;
  }
  // A new screen or panel puts the focus on its way forward.
  if (keyboardUsed_ && !IsStageInPlay()) {
    std::vector<GameObject*> buttons = ReachableButtons();
    bool changed = buttons.size() != lastButtons_.size();
    for (size_t i = 0; !changed && i < buttons.size(); ++i) {
      changed = lastButtons_[i] != buttons[i];
    }
    if (changed) {
      lastButtons_.assign(buttons.begin(), buttons.end());
      if (!focusedButton_ ||
          std::find(buttons.begin(), buttons.end(), focusedButton_.get()) == buttons.end()) {
        focusedButton_ = DefaultButton(buttons);
      }
    }
  }
  PlaceFrame();
}

void KeyboardController::PlaceFrame() {
  if (!focusFrame) {
    return;
  }
  std::optional<Rect> target;
  if (keyboardUsed_) {
    Ref<Character> person = focusedPerson();
    if (IsStageInPlay() && person && person->hud && person->hud->gameObject().activeInHierarchy()) {
      target = person->hud->ScreenRect();
    } else if (!IsStageInPlay() && focusedButton_ && IsReachable(*focusedButton_)) {
      target = focusedButton_->GetComponent<RectTransform>()->ScreenRect();
    }
  }
  GameObject& frame = focusFrame->gameObject();
  if (!target) {
    if (frame.activeSelf()) {
      frame.SetActive(false);
    }
    return;
  }
  RectTransform* parent =
      frame.parent() != nullptr ? frame.parent()->GetComponent<RectTransform>() : nullptr;
  if (parent == nullptr) {
    return;
  }
  glm::vec2 a = parent->ScreenToLocalPoint(target->min());
  glm::vec2 b = parent->ScreenToLocalPoint(target->max());
  focusFrame->anchorMin = focusFrame->anchorMax = glm::vec2(0.5f);
  focusFrame->pivot = glm::vec2(0.5f);
  focusFrame->sizeDelta = glm::abs(b - a) + glm::vec2(2.0f * FRAME_MARGIN);
  focusFrame->SetAnchoredPosition((a + b) * 0.5f - parent->rect().center());
  if (!frame.activeSelf()) {
    frame.SetActive(true);
  }
}

}  // namespace liftload
