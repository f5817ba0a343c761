#include "screens/button_focus.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"
#include "screens/key_navigation.h"
#include "screens/quit_controller.h"
#include "screens/stage_button.h"

namespace liftload {

namespace {

constexpr std::string_view TITLE_START_BUTTON = "TitleUI/Buttons/ButtonStart";
// The page buttons of the screens with pages: left, then right.
constexpr std::array<std::array<std::string_view, 2>, 2> PAGE_BUTTONS{{
    {"StageSelectUI/ButtonLeft", "StageSelectUI/ButtonRight"},
    {"HelpUI/ButtonLeft", "HelpUI/ButtonRight"},
}};

// What Esc presses: the first of these a tap could reach now, the panels on top first. A stage
// in play pauses; the title screen asks whether to quit instead (see GoBack).
constexpr std::array<std::string_view, 13> BACK_BUTTONS{
    "QuitUI/ButtonQuitCancel",     "BreakUI/ButtonClose",       "SoundUI/ButtonOK",
    "ConfigUI/ButtonOK",           "InfoUI/ButtonOK",           "HelpUI/ButtonOK",
    "PauseUI/ButtonResume",        "HintUI/ButtonResume",       "StageClearUI/ButtonStageSelect",
    "StageUI/Buttons/ButtonPause", "StageSelectUI/ButtonTitle", "CharacterFindUI/ButtonList",
    "CharacterListUI/ButtonTitle",
};
// A panel of another screen (the help pages, say) is closed by its own button of these names.
constexpr std::array<std::string_view, 4> CLOSING_NAMES{"ButtonClose", "ButtonOK", "ButtonBack",
                                                        "ButtonResume"};

// Where the focus starts when a screen or panel comes up: the way forward. The milestone panel
// starts on its Close, so that Enter goes on playing rather than opening the store.
constexpr std::array<std::string_view, 10> DEFAULT_BUTTONS{
    "BreakUI/ButtonClose",         "StageClearUI/ButtonNextStage",
    "QuitUI/ButtonQuitCancel",     "PauseUI/ButtonResume",
    "HintUI/ButtonHint",           "HintUI/ButtonMovie",
    "CharacterFindUI/ButtonList",  "CharacterListUI/ButtonFind",
    "CharacterListUI/ButtonMovie", TITLE_START_BUTTON,
};

}  // namespace

void ButtonFocus::OnKey(const Scene& scene, QuitController* quit, KeyAction action,
                        const KeyEvent& key) {
  switch (action) {
    case KeyAction::TurnPage:
      if (!TurnPage(scene, key)) {
        Move(scene, key);
      }
      break;
    case KeyAction::MoveFocus:
      Move(scene, key);
      break;
    case KeyAction::Press:
      PressFocused(scene);
      break;
    case KeyAction::Back:
      GoBack(scene, quit);
      break;
    case KeyAction::Board:
    case KeyAction::Leave:
    case KeyAction::Hint:
      break;
  }
}

void ButtonFocus::Follow(const Scene& scene) {
  std::vector<GameObject*> buttons = ReachableButtons(scene);
  bool changed = buttons.size() != lastButtons_.size();
  for (size_t i = 0; !changed && i < buttons.size(); ++i) {
    changed = lastButtons_[i] != buttons[i];
  }
  if (!changed) {
    return;
  }
  lastButtons_.assign(buttons.begin(), buttons.end());
  if (!focused_ || std::find(buttons.begin(), buttons.end(), focused_.get()) == buttons.end()) {
    focused_ = DefaultButton(scene, buttons);
  }
}

std::vector<GameObject*> ButtonFocus::ReachableButtons(const Scene& scene) {
  std::vector<GameObject*> buttons;
  for (GameObject* element : UIQuery::Elements(scene)) {
    if (KeyNavigation::IsReachable(*element)) {
      buttons.push_back(element);
    }
  }
  return buttons;
}

GameObject* ButtonFocus::DefaultButton(const Scene& scene,
                                       const std::vector<GameObject*>& buttons) {
  for (std::string_view path : DEFAULT_BUTTONS) {
    if (GameObject* button = KeyNavigation::Reachable(scene, path)) {
      return button;
    }
  }
  if (GameObject* next = NextStageToPlay(scene, buttons)) {
    return next;
  }
  return buttons.empty() ? nullptr : buttons.front();
}

// On the stage select screen: the first stage not yet cleared, the next one to play for a player
// going through them in order; when it lies on another page, the page button towards it; on a
// page of cleared stages only, its last open one.
GameObject* ButtonFocus::NextStageToPlay(const Scene& scene,
                                         const std::vector<GameObject*>& buttons) {
  GameObject* lastOpen = nullptr;
  int highest = 0;
  for (GameObject* button : buttons) {
    const StageButton* stage = button->GetComponent<StageButton>();
    if (stage == nullptr) {
      continue;
    }
    highest = std::max(highest, stage->stage);
    if (!StageButton::IsCleared(stage->stage)) {
      return button;
    }
    lastOpen = button;
  }
  if (lastOpen == nullptr) {
    return nullptr;
  }
  // Every open stage of the page is cleared: the next one to play lies on a later page, unless
  // the page is the last.
  if (GameObject* right = KeyNavigation::Reachable(scene, PAGE_BUTTONS[0][1]);
      right != nullptr && StageButton::IsOpen(highest + 1)) {
    return right;
  }
  return lastOpen;
}

void ButtonFocus::Move(const Scene& scene, const KeyEvent& key) {
  std::vector<GameObject*> buttons = ReachableButtons(scene);
  if (buttons.empty()) {
    focused_ = nullptr;
    return;
  }
  auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
  if (at == buttons.end()) {
    focused_ = DefaultButton(scene, buttons);
    return;
  }
  const int index = static_cast<int>(at - buttons.begin());
  const int count = static_cast<int>(buttons.size());
  if (key.key == Key::Tab) {
    focused_ = buttons[static_cast<size_t>(KeyNavigation::Cycle(index, key.shift ? -1 : 1, count))];
    return;
  }
  std::vector<glm::vec2> points;
  for (GameObject* button : buttons) {
    points.push_back(button->GetComponent<RectTransform>()->ScreenRect().center());
  }
  const int next =
      KeyNavigation::NearestInDirection(points, index, KeyNavigation::Direction(key.key));
  if (next >= 0) {
    focused_ = buttons[static_cast<size_t>(next)];
  }
}

void ButtonFocus::PressFocused(const Scene& scene) {
  GameObject* focused = focused_.get();
  if (focused == nullptr || !KeyNavigation::IsReachable(*focused)) {
    focused = DefaultButton(scene, ReachableButtons(scene));
  }
  if (focused == nullptr) {
    return;
  }
  KeyNavigation::Press(*focused);
  // A page button pressed brings other stages or pages under the same buttons: the focus
  // starts again where the new page's way forward is.
  for (const auto& pages : PAGE_BUTTONS) {
    for (std::string_view path : pages) {
      if (UIQuery::Find(scene, path).element == focused) {
        focused_ = DefaultButton(scene, ReachableButtons(scene));
        return;
      }
    }
  }
}

void ButtonFocus::GoBack(const Scene& scene, QuitController* quit) {
  for (std::string_view path : BACK_BUTTONS) {
    if (GameObject* button = KeyNavigation::Reachable(scene, path)) {
      KeyNavigation::Press(*button);
      return;
    }
  }
  if (KeyNavigation::Reachable(scene, TITLE_START_BUTTON) != nullptr) {
    if (quit != nullptr) {
      quit->Ask();
    }
    return;
  }
  for (GameObject* button : ReachableButtons(scene)) {
    if (std::find(CLOSING_NAMES.begin(), CLOSING_NAMES.end(), button->name()) !=
        CLOSING_NAMES.end()) {
      KeyNavigation::Press(*button);
      return;
    }
  }
}

bool ButtonFocus::TurnPage(const Scene& scene, const KeyEvent& key) {
  if (key.key != Key::Left && key.key != Key::Right) {
    return false;
  }
  const size_t way = key.key == Key::Left ? 0 : 1;
  for (const auto& buttons : PAGE_BUTTONS) {
    if (GameObject* page = KeyNavigation::Reachable(scene, buttons[way])) {
      KeyNavigation::Press(*page);
      // The page's buttons are new stages: the focus starts again on the page.
      focused_ = nullptr;
      return true;
    }
    // A screen with pages but none that way turns nothing; other screens move focus.
    if (KeyNavigation::Reachable(scene, buttons[1 - way]) != nullptr) {
      return true;
    }
  }
  return false;
}

}  // namespace liftload
