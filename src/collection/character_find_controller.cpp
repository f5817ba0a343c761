/*
 * Plays the reveal of a newly found character as two timed sequences that share this controller's
 * fields. ShowCharacterFind picks an elevator, drives the camera and the building by named
 * triggers and has the generator send the figure out; BackToList, started by the button, closes
 * the same elevator, has the same agent removed and hands over to the list controller. The steps
 * are spaced by fixed waits and never ask an animator whether it has finished, so the wait
 * constants have to cover the animations.
 */
#include "collection/character_find_controller.h"

#include "collection/character_list_controller.h"
#include "demo/demo_controller.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/check.h"
#include "platform/nav_mesh_agent.h"
#include "platform/random.h"
#include "platform/sequence_scheduler.h"
#include "platform/transform.h"
#include "platform/ui/ui_parts.h"
#include "services/audio_manager.h"
#include "stage/character_generator.h"

namespace liftload {

void CharacterFindController::Awake() {
  characterListController = GetComponent<CharacterListController>();
  if (GameObject* gameController = scene().FindWithTag("GameController")) {
    demoController = gameController->GetComponent<DemoController>();
  }
  LIFTLOAD_CHECK(characterListController, "the scene puts the list controller beside the find's");
  LIFTLOAD_CHECK(demoController, "the scene puts a DemoController on the GameController");
  characterGenerator = demoController->GetComponent<CharacterGenerator>();
  LIFTLOAD_CHECK(characterGenerator, "the scene puts a CharacterGenerator beside the demo");
  if (Camera* main = Camera::main()) {
    _camera = &main->transform();
    spotLight = main->gameObject().Find("Spotlight");
    animatorCamera = main->GetComponent<Animator>();
  }
}

// The building and camera may get their state machines after this controller wakes: they are
// looked up again when first needed.
Animator* CharacterFindController::BuildingAnimator() {
  if (!animatorBuilding && demoController && demoController->building) {
    animatorBuilding = demoController->building->GetComponent<Animator>();
  }
  return animatorBuilding.get();
}

Animator* CharacterFindController::CameraAnimator() {
  if (!animatorCamera && _camera != nullptr) {
    animatorCamera = _camera->gameObject().GetComponent<Animator>();
  }
  return animatorCamera.get();
}

void CharacterFindController::SetCameraTrigger(const std::string& trigger) {
  // Recorded before the animator is looked up, so the state dump lists the trigger even when there
  // is no animator to receive it.
  triggersSent.push_back("camera:" + trigger);
  if (Animator* animator = CameraAnimator()) {
    animator->SetTrigger(trigger);
  }
}

void CharacterFindController::SetBuildingTrigger(const std::string& trigger) {
  triggersSent.push_back("building:" + trigger);
  if (Animator* animator = BuildingAnimator()) {
    animator->SetTrigger(trigger);
  }
}

void CharacterFindController::EnableCamera(bool enabled) {
  if (Animator* animator = CameraAnimator()) {
    animator->SetEnabled(enabled);
  }
}

Sequence CharacterFindController::ShowCharacterFind(Scene::Template model) {
  isRevealing = true;
  triggersSent.clear();
  elevator = Random::Range(1, ELEVATORS + 1);
  // Not awaited: the demo clears on its own while this sequence counts DEMO_END_WAIT.
  liftload::StartSequence(*demoController, demoController->EndDemoCoroutine(false));
  co_await Wait(DEMO_END_WAIT);

  EnableCamera(true);
  SetCameraTrigger("door" + std::to_string(elevator));
  AudioManager::PlayMoveSE();
  co_await Wait(CAMERA_MOVE_WAIT);

  AudioManager::PlayelElevatorJustChimeSE();
  SetBuildingTrigger("door" + std::to_string(elevator) + "open");
  if (characterGenerator && _camera != nullptr) {
    // The stop is measured from where the camera came to rest, so this has to follow
    // CAMERA_MOVE_WAIT. Only x and z are kept: a camera at (0, 3, 3) looking along +z gives (0, 0,
    // 5).
    const glm::vec3 ahead = _camera->position() + _camera->forward() * DESTINATION_AHEAD;
    destination = {ahead.x, 0.0f, ahead.z};
    const glm::vec3 door = DemoController::elevatorPoints[static_cast<size_t>(elevator - 1)];
    agent = characterGenerator->GenerateDemoCharacter(gameObject(), destination, door, model);
    modelName = agent ? agent->gameObject().name() : "";
  }
  EnableCamera(false);
  co_await Wait(STEP_OUT_WAIT);

  AudioManager::PlayClearSE();
  PlaceSpotlight();
  UIParts::SetShown(spotLight, true);
  UIParts::SetShown(characterFindUI, true);
}

void CharacterFindController::PlaceSpotlight() {
  if (!spotLight) {
    return;
  }
  // The camera that carries it has moved to the door: the pool is put on the floor in the
  // building's own terms, lying flat.
  Transform& glow = spotLight->transform();
  // Without a camera the difference is zero and the pool is centred on the stop. The height is
  // dropped so that the shift runs along the floor: camera (0, 3, 3) and stop (0, 0, 5) leave (0,
  // 0, 2), which puts the pool at z = 5.15.
  glm::vec3 away = destination - (_camera != nullptr ? _camera->position() : destination);
  away.y = 0.0f;
  // A camera looking straight down on the stop leaves almost no direction, and normalizing that
  // would divide by nearly zero.
  const glm::vec3 behind =
      glm::length(away) > 1e-4f ? glm::normalize(away) * SPOTLIGHT_BEHIND : glm::vec3(0.0f);
  glow.SetPosition({destination.x + behind.x, SPOTLIGHT_LIFT, destination.z + behind.z});
  glow.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CharacterFindController::OnClickList() {
  liftload::StartSequence(*this, BackToList());
}

Sequence CharacterFindController::BackToList() {
  UIParts::SetShown(characterFindUI, false);
  UIParts::SetShown(spotLight, false);
  SetBuildingTrigger("door" + std::to_string(elevator) + "close");
  if (characterGenerator) {
    characterGenerator->RemoveCharacter(agent);
  }
  EnableCamera(true);
  SetCameraTrigger("leaveDoor");
  co_await Wait(LEAVE_WAIT);

  EnableCamera(false);
  if (demoController) {
    demoController->StartDemo(false);
  }
  isRevealing = false;
  if (characterListController) {
    // Null says that no other screen opened the list, so it keeps the tab UnlockNewCharacter
    // selected.
    characterListController->ShowCharacterList(nullptr);
  }
}

}  // namespace liftload
