/*
 * Turns key actions into moves on the stage. OnKey hands each action to its handler, and the focus
 * is read from the stage's selectedCharacter, so a selection made elsewhere is followed too.
 * anchor_ keeps the last person focused, boarded or sent back, which lets movement resume when
 * nobody is selected. Moving the focus, boarding and leaving go through Character's own Select,
 * Deselect, Board and Leave, and a successful boarding from the floor passes the focus on to the
 * next person there.
 */
#include "screens/stage_key_play.h"

#include <algorithm>
#include <string_view>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/event_system.h"
#include "screens/key_navigation.h"
#include "services/audio_manager.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

constexpr std::string_view PAUSE_BUTTON = "StageUI/Buttons/ButtonPause";
constexpr std::string_view HINT_BUTTON = "StageUI/Buttons/ButtonHint";

void PressIfReachable(const Scene& scene, std::string_view path) {
  if (GameObject* button = KeyNavigation::Reachable(scene, path)) {
    KeyNavigation::Press(*button);
  }
}

}  // namespace

void StageKeyPlay::OnKey(const Scene& scene, StageController& stage, KeyAction action,
                         const KeyEvent& key) {
  switch (action) {
    case KeyAction::MoveFocus:
      MoveFocus(stage, key);
      break;
    case KeyAction::Board:
      // A key without a digit counts as 0, which BoardFocused turns down because numbers start at
      // 1.
      BoardFocused(scene, stage, key.Digit().value_or(0));
      break;
    case KeyAction::Leave:
      LeaveFocused(stage);
      break;
    case KeyAction::Back:
      PressIfReachable(scene, PAUSE_BUTTON);
      break;
    case KeyAction::Hint:
      PressIfReachable(scene, HINT_BUTTON);
      break;
    case KeyAction::Press:
    case KeyAction::TurnPage:
      break;
  }
}

void StageKeyPlay::ShowNumbers(StageController& stage, bool shown) {
  const std::vector<Ref<Elevator>> order = stage.ElevatorsInReadingOrder();
  // Goes through the stage's own elevators, not the ordered list, so that one missing from the
  // order is given 0 and keeps no old number. The third in order gets 2 + 1 = 3.
  for (const Ref<Elevator>& elevator : stage.elevators) {
    if (!elevator) {
      continue;
    }
    auto at = std::find(order.begin(), order.end(), elevator);
    const bool numbered = shown && at != order.end();
    elevator->ShowNumber(numbered ? static_cast<int>(at - order.begin()) + 1 : 0);
  }
}

Ref<Character> StageKeyPlay::FocusedPerson(const StageController& stage) {
  return stage.selectedCharacter;
}

// The people the player may move, in reading order: the floor row by row, then each elevator's
// riders in boarding order. Locked (hinted) people and those still walking in are left out.
std::vector<Ref<Character>> StageKeyPlay::People(const StageController& stage) {
  std::vector<Ref<Character>> floor;
  std::vector<Ref<Character>> riders;
  if (!stage.characters) {
    return floor;
  }
  for (const Ref<Character>& person : *stage.characters) {
    if (person && !person->IsDeaf() && !person->elevator) {
      floor.push_back(person);
    }
  }
  std::sort(floor.begin(), floor.end(), [](const Ref<Character>& a, const Ref<Character>& b) {
    // Rows go by rising z, and people within a row by rising x: x 2, z 0 comes before x 0, z 1.
    // The comparison must stay strict, as std::sort requires.
    if (a->orgPos.z != b->orgPos.z) {
      return a->orgPos.z < b->orgPos.z;
    }
    return a->orgPos.x < b->orgPos.x;
  });
  for (const Ref<Elevator>& elevator : stage.ElevatorsInReadingOrder()) {
    for (const Ref<Character>& rider : elevator->characters) {
      if (rider && !rider->IsDeaf()) {
        riders.push_back(rider);
      }
    }
  }
  floor.insert(floor.end(), riders.begin(), riders.end());
  return floor;
}

void StageKeyPlay::MoveFocus(StageController& stage, const KeyEvent& key) {
  std::vector<Ref<Character>> people = People(stage);
  if (people.empty()) {
    return;
  }
  Ref<Character> current = FocusedPerson(stage) ? FocusedPerson(stage) : anchor_;
  auto at = std::find(people.begin(), people.end(), current);
  // The current person can be missing from the list, for example when nobody is selected and
  // anchor_ is unset. The move then starts at an end of the list: the last person with shift, else
  // the first.
  if (at == people.end()) {
    Focus(stage, key.shift ? people.back() : people.front(), true);
    return;
  }
  const int index = static_cast<int>(at - people.begin());
  const int count = static_cast<int>(people.size());
  if (key.key == Key::Tab) {
    Focus(stage,
          people[static_cast<size_t>(KeyNavigation::Cycle(index, key.shift ? -1 : 1, count))],
          true);
    return;
  }
  Camera* camera = Camera::main();
  if (camera == nullptr) {
    return;
  }
  // Built in the same order as people, so that an index into points is also an index into people.
  std::vector<glm::vec2> points;
  for (const Ref<Character>& person : people) {
    points.emplace_back(camera->WorldToScreenPoint(person->transform().position()));
  }
  const int next =
      KeyNavigation::NearestInDirection(points, index, KeyNavigation::Direction(key.key));
  if (next >= 0) {
    Focus(stage, people[static_cast<size_t>(next)], true);
  } else if (!FocusedPerson(stage)) {
    // Nobody was found in that direction and nobody is selected, so the key press brings the focus
    // back to the anchored person.
    Focus(stage, people[static_cast<size_t>(index)], true);
  }
}

// Selects the person as a tap does, with the tap's sound when asked for.
void StageKeyPlay::Focus(StageController& stage, Ref<Character> person, bool withSound) {
  if (!person) {
    return;
  }
  if (Ref<Character> selected = FocusedPerson(stage)) {
    // Focusing the selected person again changes nothing and makes no sound.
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
  anchor_ = person;
}

void StageKeyPlay::BoardFocused(const Scene& scene, StageController& stage, int number) {
  Ref<Character> person = FocusedPerson(stage);
  const std::vector<Ref<Elevator>> order = stage.ElevatorsInReadingOrder();
  // With four elevators the numbers 1 to 4 pass, while 0 and 5 do nothing.
  if (!person || number < 1 || number > static_cast<int>(order.size())) {
    return;
  }
  Ref<Elevator> target = order[static_cast<size_t>(number - 1)];
  if (!target || !target->stageController) {
    return;
  }
  // Read before Board, since afterwards the person's elevator no longer tells where they came
  // from.
  const bool fromFloor = !person->elevator;
  // When Board refuses, both anchor_ and the focus stay as they are.
  if (person->Board(target)) {
    anchor_ = person;
    if (fromFloor) {
      FocusNextOnFloor(scene, stage, person);
    }
  }
}

void StageKeyPlay::LeaveFocused(const StageController& stage) {
  Ref<Character> person = FocusedPerson(stage);
  if (person && person->Leave()) {
    anchor_ = person;
  }
}

// After a person boards from the floor the focus goes on to the next one left there, so that
// a row of people can be sent off digit after digit. Not once the stage is solved.
void StageKeyPlay::FocusNextOnFloor(const Scene& scene, StageController& stage,
                                    const Ref<Character>& after) {
  const EventSystem* events = EventSystem::current();
  // The focus moves on only while the event system is enabled and the pause button can be reached.
  if (events == nullptr || !events->enabled() || !stage.characters ||
      KeyNavigation::Reachable(scene, PAUSE_BUTTON) == nullptr) {
    return;
  }
  std::vector<Ref<Character>> floor;
  // People lists the floor first and sorted, so this filtered list keeps the reading order that
  // the search below relies on.
  for (const Ref<Character>& person : People(stage)) {
    if (!person->elevator) {
      floor.push_back(person);
    }
  }
  if (floor.empty()) {
    return;
  }
  // The first person is the fallback when nobody stands later in the order. In a row at x 0, 1 and
  // 2, boarding the one at 1 leads to 2, and boarding the one at 2 leads back to 0.
  Ref<Character> next = floor.front();
  for (const Ref<Character>& person : floor) {
    if (person->orgPos.z > after->orgPos.z ||
        (person->orgPos.z == after->orgPos.z && person->orgPos.x > after->orgPos.x)) {
      next = person;
      break;
    }
  }
  // Without the tap sound, because the focus moves on by itself here.
  Focus(stage, next, false);
}

}  // namespace liftload
