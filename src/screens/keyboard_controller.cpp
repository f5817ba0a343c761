/*
 * Listens for the engine's key events and sends each one either to the stage in play or to the
 * focus over buttons. IsStageInPlay makes that choice for keys, for following the screen and for
 * the frame, so the three agree. The flag keyboardUsed_ is set by a key and cleared by the
 * pointer. LateUpdate then brings the focus, the elevator numbers and the frame into line with it,
 * in that order.
 */
#include "screens/keyboard_controller.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "screens/key_navigation.h"
#include "screens/quit_controller.h"
#include "stage/character.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

constexpr std::string_view PAUSE_BUTTON = "StageUI/Buttons/ButtonPause";

}  // namespace

void KeyboardController::Awake() {
  if (Engine* engine = Engine::Current()) {
    // The listener holds a Ref and tests it on each key, rather than calling through a bare
    // pointer to this component.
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
    // Zero stands for no listener, so a repeated call removes nothing.
    keyListener_ = 0;
  }
}

void KeyboardController::OnKey(const KeyEvent& key) {
  const EventSystem* events = EventSystem::current();
  if (events == nullptr || !events->enabled() || !events->gameObject().activeInHierarchy()) {
    return;
  }
  // Set before the key is looked up, so even a key without an action brings the focus frame back.
  keyboardUsed_ = true;
  std::vector<KeyAction> actions = KeyMap::ActionsOf(key);
  if (actions.empty()) {
    return;
  }
  if (IsStageInPlay()) {
    // A stage gets only the first action in the map's order; the preference for turning pages
    // below does not apply to it.
    stagePlay_.OnKey(scene(), *stageController, actions.front(), key);
    return;
  }
  // Left and Right turn the pages of stage select and help before they move the focus.
  const bool turnsPages =
      std::find(actions.begin(), actions.end(), KeyAction::TurnPage) != actions.end();
  buttons_.OnKey(scene(), quitController.get(), turnsPages ? KeyAction::TurnPage : actions.front(),
                 key);
}

// Set-up characters alone are not enough, because they remain while a panel is open. The pause and
// hint screens hide the stage's buttons, which makes the pause button unreachable and hands the
// keys to the panel.
bool KeyboardController::IsStageInPlay() const {
  return stageController && stageController->characters.has_value() &&
         KeyNavigation::Reachable(scene(), PAUSE_BUTTON) != nullptr;
}

Ref<Character> KeyboardController::focusedPerson() const {
  return stageController ? StageKeyPlay::FocusedPerson(*stageController) : nullptr;
}

void KeyboardController::LateUpdate() {
  // A player who goes back to the pointer sees no keyboard focus until the next key.
  if (const EventSystem* events = EventSystem::current();
      events != nullptr && events->isPointerDown()) {
    // Cleared before the steps below, so that the numbers and the frame go away in this same
    // update.
    keyboardUsed_ = false;
  }
  if (keyboardUsed_ && !IsStageInPlay()) {
    buttons_.Follow(scene());
  }
  // The digits' numbers stay on the elevators through a stage's panels while the keys are used.
  const bool numbers = keyboardUsed_ && stageController && stageController->characters.has_value();
  // Testing numbersShown_ as well gives one last call with false when the numbers should go; after
  // that the elevators are left alone.
  if (stageController && (numbers || numbersShown_)) {
    StageKeyPlay::ShowNumbers(*stageController, numbers);
    numbersShown_ = numbers;
  }
  PlaceFrame();
}

void KeyboardController::PlaceFrame() {
  if (!focusFrame) {
    return;
  }
  // Stays empty when the keyboard is not in use or the focus cannot be seen or reached, and an
  // empty target hides the frame.
  std::optional<Rect> target;
  if (keyboardUsed_) {
    Ref<Character> person = focusedPerson();
    GameObject* button = buttons_.focused();
    if (IsStageInPlay() && person && person->hud && person->hud->gameObject().activeInHierarchy()) {
      target = person->hud->ScreenRect();
    } else if (!IsStageInPlay() && button != nullptr && KeyNavigation::IsReachable(*button)) {
      target = button->GetComponent<RectTransform>()->ScreenRect();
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
  // With both anchors on the parent's centre, sizeDelta is the frame's full size: a 100 by 40
  // target gets a frame of 124 by 64. The abs keeps the size positive whichever way the corners
  // map, and the position is the target's midpoint measured from the parent's centre.
  focusFrame->anchorMin = focusFrame->anchorMax = glm::vec2(0.5f);
  focusFrame->pivot = glm::vec2(0.5f);
  focusFrame->sizeDelta = glm::abs(b - a) + glm::vec2(2.0f * FRAME_MARGIN);
  focusFrame->SetAnchoredPosition((a + b) * 0.5f - parent->rect().center());
  if (!frame.activeSelf()) {
    frame.SetActive(true);
  }
}

}  // namespace liftload
