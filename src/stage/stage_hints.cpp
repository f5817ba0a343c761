#include "stage/stage_hints.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/box_collider.h"
#include "platform/game_object.h"
#include "services/audio_manager.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

Ref<Elevator> AnswerElevator(const StageController& stageController, const Character& character) {
  if (character.answer < 0 || character.answer >= stageController.nElevators ||
      character.answer >= StageController::ELEVATOR_COUNT) {
    return nullptr;
  }
  return stageController.elevators[static_cast<std::size_t>(character.answer)];
}

bool StandsOnTheFloor(const StageController& stageController, const Character& character) {
  (void)stageController;
  return !character.elevator;
}

bool RidesInAWrongElevator(const StageController& stageController, const Character& character) {
  return character.elevator && character.elevator != AnswerElevator(stageController, character);
}

// A character that is moved by an aid must not stay selected: the next tap on an elevator
// would board it a second time.
void LetGoIfSelected(StageController& stageController, Character& character) {
  if (stageController.selectedCharacter == &character) {
    character.Deselect();
  }
}

// Switched off while the answer is shown, so that no tap or drop lands on an elevator.
std::vector<Ref<BoxCollider>> SwitchOffElevatorColliders(const StageController& stageController) {
  std::vector<Ref<BoxCollider>> colliders;
  for (int i = 0; i < stageController.nElevators && i < StageController::ELEVATOR_COUNT; ++i) {
    const Ref<Elevator>& elevator = stageController.elevators[static_cast<std::size_t>(i)];
    if (!elevator) {
      continue;
    }
    if (BoxCollider* collider = elevator->GetComponent<BoxCollider>()) {
      collider->SetEnabled(false);
      colliders.emplace_back(collider);
    }
  }
  return colliders;
}

void SwitchOn(const std::vector<Ref<BoxCollider>>& colliders) {
  for (const Ref<BoxCollider>& collider : colliders) {
    if (collider) {
      collider->SetEnabled(true);
    }
  }
}

// Everyone to their answer elevator, silently and without a solution check.
void MoveEveryoneToTheirAnswer(StageController& stageController) {
  std::vector<Ref<Character>> characters = *stageController.characters;
  for (const Ref<Character>& character : characters) {
    if (!character) {
      continue;
    }
    LetGoIfSelected(stageController, *character);
    if (character->elevator) {
      character->elevator->SubCharacter(character, false);
    }
    if (Ref<Elevator> target = AnswerElevator(stageController, *character)) {
      target->AddCharacter(character, false);
    }
  }
}

}  // namespace

Sequence StageHints::ShowAnswer(Ref<StageController> stageController) {
  if (!stageController || !stageController->characters) {
    co_return;
  }
  stageController->SetInputEnabled(false);
  if (stageController->stageUI) {
    stageController->stageUI->SetActive(false);
  }
  std::vector<Ref<BoxCollider>> colliders = SwitchOffElevatorColliders(*stageController);
  MoveEveryoneToTheirAnswer(*stageController);
  AudioManager::PlayMoveSE();

  co_await Wait(ANSWER_WAIT);

  SwitchOn(colliders);
  if (!stageController) {
    co_return;
  }
  if (!stageController->characters) {
    // The stage was left meanwhile: give the input back and show no result over the screen.
    stageController->SetInputEnabled(true);
    co_return;
  }
  if (stageController->stageClearHandle().IsRunning()) {
    // Solved meanwhile (the debug panel's clear checks the shown answer): the clear's own
    // result panel follows, and a try-again panel in between would offer a second way out.
    co_return;
  }
  stageController->GiveUp();
}

void StageHints::ShowHint() {
  stageController_.hintUsed += 1;
  if (!stageController_.characters) {
    return;
  }
  if (HintFirst(&StandsOnTheFloor)) {
    return;
  }
  HintFirst(&RidesInAWrongElevator);
}

bool StageHints::ShowHint(Ref<Character> character) {
  return Hint(character) == Outcome::Placed;
}

bool StageHints::HintFirst(Wanted wanted) {
  std::size_t i = 0;
  while (stageController_.characters && i < stageController_.characters->size()) {
    Ref<Character> character = (*stageController_.characters)[i];
    if (!character || !wanted(stageController_, *character)) {
      ++i;
      continue;
    }
    Outcome outcome = Hint(character);
    if (outcome == Outcome::Placed) {
      return true;
    }
    if (outcome == Outcome::Unplaceable) {
      ++i;
    }
    // Exchanged: the same character again, towards the elevator it belongs to now. Every
    // exchange settles one more rider in its own elevator, so this ends.
  }
  return false;
}

StageHints::Outcome StageHints::Hint(const Ref<Character>& character) {
  if (!character) {
    return Outcome::Unplaceable;
  }
  character->Lock();
  Ref<Elevator> target = AnswerElevator(stageController_, *character);
  if (!target) {
    return Outcome::Unplaceable;
  }
  if (Ref<Character> other = target->GetCharacterSameWeight(character)) {
    std::swap(character->answer, other->answer);
    return Outcome::Exchanged;
  }
  LetGoIfSelected(stageController_, *character);
  if (character->elevator) {
    character->elevator->SubCharacter(character, false);
  }
  target->AddCharacter(character, true);
  return Outcome::Placed;
}

}  // namespace liftload
