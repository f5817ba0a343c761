/*
 * Keeps a crowd moving through a building with six elevators until a stage or another caller ends
 * it. Awake must come first, since it creates the random stream the draws use. DemoCoroutine then
 * repeats a step: spawn people, perhaps start rides, and let lobby walkers change their minds.
 * People move between two lists, characterWaits for the lobby and characterElevators for the
 * queue, and a ride takes its passengers out of the queue into a list of its own. Rides run as
 * separate sequences that outlive the main one, so they read the shared coroutine handle to notice
 * that the demo has ended.
 */
#include "demo/demo_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "platform/animator.h"
#include "platform/check.h"
#include "platform/game_object.h"
#include "platform/nav_mesh_agent.h"
#include "platform/scene.h"
#include "stage/character_generator.h"

namespace liftload {

namespace {

constexpr float INTRO_TIME = 1.1f;          // seconds of the camera lowering and the fade in
constexpr float OUTRO_DELAY = 0.5f;         // seconds before the camera rises at an ending
constexpr float OUTRO_TIME = 1.1f;          // seconds of the rise and the fade out
constexpr float DEMO_STEP = 1.0f;           // seconds between the demo's rounds
constexpr float DOOR_OPEN_TIME = 1.0f;      // seconds the doors stand open before boarding
constexpr float BOARDING_POLL = 0.1f;       // seconds between boarding checks
constexpr float BOARDING_DISTANCE = 1.0f;   // a passenger this near the door has boarded
constexpr float TURN_BACK_DISTANCE = 5.0f;  // farther passengers turn back when the demo ends
constexpr int MAX_SPAWNS = 3;
constexpr int MAX_SLOTS = 6;
constexpr int MAX_ARRIVALS = 6;
constexpr float CYCLE_CHANCE = 0.5f;   // an available elevator starts a ride above this
constexpr float LEAVE_AT_ONCE = 0.8f;  // an arrival heads straight out below this
constexpr float JOIN_QUEUE = 0.1f;     // lobby walker: below this, joins the queue
constexpr float LEAVE_LOBBY = 0.2f;    // below this, leaves
constexpr float STROLL = 0.3f;         // below this, strolls to another spot
constexpr float MIN_REST = 3.0f;       // seconds a closed elevator stays away, at least
constexpr float MAX_REST = 10.0f;

}  // namespace

void DemoController::Awake() {
  random_.emplace(RANDOM_STREAM);
  characterElevators.reserve(CHARACTERS_ELEVATOR);
  characterWaits.reserve(CHARACTERS_WAIT);
  characterGenerator = GetComponent<CharacterGenerator>();
  LIFTLOAD_CHECK(characterGenerator, "the scene puts a CharacterGenerator beside the demo");
  // The building and the camera are both optional. Without them the animator references stay
  // empty, and the helpers at the end of the file skip their work.
  if (building) {
    animatorBuilding = building->GetComponent<Animator>();
  }
  if (GameObject* camera = scene().FindWithTag("MainCamera")) {
    animatorCamera = camera->GetComponent<Animator>();
  }
}

void DemoController::Start() {
  StartDemo(true);
}

// ---- the demo's random stream ----

float DemoController::Chance() {
  RandomStream::Use use(*random_);
  return Random::Value();
}

int DemoController::Between(int min, int max) {
  RandomStream::Use use(*random_);
  // Integer Range leaves out its upper bound, so the + 1 makes max a possible result: Between(1,
  // MAX_SLOTS) gives 1 to 6.
  return Random::Range(min, max + 1);
}

float DemoController::Between(float min, float max) {
  RandomStream::Use use(*random_);
  return Random::Range(min, max);
}

// ---- starting and ending ----

void DemoController::StartDemo(bool needAnimation) {
  if (coroutine.IsRunning()) {
    return;
  }
  // Characters of an earlier demo may still be walking out; they go with their old container, so
  // the new demo starts with an empty one.
  if (rootOfDemoCharacters) {
    scene().Destroy(rootOfDemoCharacters.get());
  }
  rootOfDemoCharacters = &scene().CreateObject("DemoCharacters");
  coroutine = StartSequence(*this, DemoCoroutine(needAnimation));
}

bool DemoController::StartStage(int elevators) {
  (void)elevators;  // the ending is the same for every stage
  // The handle has to be read before the ending runs, because EndDemoCoroutine stops and clears
  // it.
  if (!coroutine.IsRunning()) {
    return false;
  }
  StartSequence(*this, EndDemoCoroutine(true));
  return true;
}

void DemoController::EndDemo() {
  StartSequence(*this, EndDemoCoroutine(false));
}

Sequence DemoController::EndDemoCoroutine(bool needAnimation) {
  // Stopping the main loop first means no new people or rides appear while the lists are emptied.
  // Rides under way are not stopped here; they see the cleared handle at their next check and wind
  // down themselves.
  coroutine.Stop();
  coroutine = SequenceHandle();
  for (const Ref<NavMeshAgent>& agent : characterElevators) {
    SendAway(agent);
  }
  characterElevators.clear();
  for (const Ref<NavMeshAgent>& agent : characterWaits) {
    SendAway(agent);
  }
  characterWaits.clear();
  // This reaches everyone in the container, including passengers and people already leaving, who
  // are in neither list.
  if (rootOfDemoCharacters) {
    for (NavMeshAgent* agent : rootOfDemoCharacters->GetComponentsInChildren<NavMeshAgent>()) {
      SpeedUpCharacter(agent);
    }
  }
  // Without the animation the building stays shown and the animators keep their state.
  if (!needAnimation) {
    co_return;
  }
  co_await Wait(OUTRO_DELAY);
  SetAnimatorsEnabled(true, animatorBuilding && animatorBuilding->enabled());
  Trigger(animatorCamera, "upper");
  Trigger(animatorBuilding, "alpha0");
  co_await Wait(OUTRO_TIME);
  SetAnimatorsEnabled(false, false);
  ShowBuilding(false);
}

Sequence DemoController::DemoCoroutine(bool needAnimation) {
  // A ride cut short by the end of a demo leaves its elevator marked as taken, so all are freed
  // here.
  isAvailableElevators.fill(true);
  if (needAnimation) {
    ShowBuilding(true);
    SetAnimatorsEnabled(true, true);
    Trigger(animatorCamera, "lower");
    Trigger(animatorBuilding, "alpha1");
    co_await Wait(INTRO_TIME);
    // Only the camera's animator is switched off after the intro; the building's keeps its state
    // because the door triggers go through it.
    SetAnimatorsEnabled(false, animatorBuilding && animatorBuilding->enabled());
  }
  while (true) {
    SpawnCharacters();
    for (int index = ELEVATOR_COUNT - 1; index >= 0; --index) {
      if (isAvailableElevators[static_cast<size_t>(index)] && Chance() > CYCLE_CHANCE) {
        // Finished rides are dropped before a new one is added, which keeps cycles_ from growing
        // for as long as the demo runs.
        std::erase_if(cycles_, [](const auto& cycle) { return !cycle.second.IsRunning(); });
        SequenceHandle cycle = StartSequence(*this, ElevatorCoroutine(index));
        cycles_.emplace_back(index, cycle);
      }
    }
    // Counting down matters because ChangeCharacterWait may erase the entry at position. With
    // three walkers, erasing entry 1 moves entry 2 into its place, and that one has already had
    // its turn.
    for (int position = static_cast<int>(characterWaits.size()) - 1; position >= 0; --position) {
      ChangeCharacterWait(position);
    }
    co_await Wait(DEMO_STEP);
  }
}

// ---- people ----

void DemoController::SpawnCharacters() {
  lastBatch_.number++;
  lastBatch_.queueBefore = static_cast<int>(characterElevators.size());
  lastBatch_.lobbyBefore = static_cast<int>(characterWaits.size());
  // The limit is tested once per batch, not per person, so a queue one short of
  // CHARACTERS_ELEVATOR that draws three ends two above it. The lobby works the same way.
  if (static_cast<int>(characterElevators.size()) < CHARACTERS_ELEVATOR) {
    int count = Between(0, MAX_SPAWNS);
    for (int i = 0; i < count; ++i) {
      SpawnCharacterElevator();
    }
  }
  if (static_cast<int>(characterWaits.size()) < CHARACTERS_WAIT) {
    int count = Between(0, MAX_SPAWNS);
    for (int i = 0; i < count; ++i) {
      SpawnCharacterWait();
    }
  }
  lastBatch_.queueAfter = static_cast<int>(characterElevators.size());
  lastBatch_.lobbyAfter = static_cast<int>(characterWaits.size());
}

void DemoController::SpawnCharacterElevator() {
  glm::vec3 target = GetTargetPointElevator();
  characterElevators.push_back(Generate(target, std::nullopt));
}

void DemoController::SpawnCharacterWait() {
  glm::vec3 target = GetTargetPointWait();
  characterWaits.push_back(Generate(target, std::nullopt));
}

glm::vec3 DemoController::GetTargetPointElevator() {
  float x = Between(-1.0f, 1.0f);
  float z = Between(0.0f, 11.0f);
  return {x, 0.0f, z};
}

glm::vec3 DemoController::GetTargetPointWait() {
  float x = Between(-2.5f, 2.5f);
  float z = Between(-2.5f, 0.0f);
  return {x, 0.0f, z};
}

void DemoController::ChangeCharacterWait(int index) {
  if (index < 0 || index >= static_cast<int>(characterWaits.size())) {
    return;
  }
  // One draw decides everything, so the thresholds are cumulative: 0.05 joins the queue, 0.15
  // leaves, 0.25 strolls, and 0.3 or more stays put.
  float v = Chance();
  auto at = characterWaits.begin() + index;
  // Copied out because erasing the entry below invalidates the iterator.
  Ref<NavMeshAgent> agent = *at;
  if (v < JOIN_QUEUE) {
    characterWaits.erase(at);
    glm::vec3 target = GetTargetPointElevator();
    if (agent) {
      agent->SetDestination(target);
    }
    characterElevators.push_back(agent);
  } else if (v < LEAVE_LOBBY) {
    characterWaits.erase(at);
    SendAway(agent);
  } else if (v < STROLL) {
    glm::vec3 target = GetTargetPointWait();
    if (agent) {
      agent->SetDestination(target);
    }
  }
}

void DemoController::SpeedUpCharacter(Ref<NavMeshAgent> agent) {
  if (!agent) {
    return;
  }
  agent->speed = SPEED_MAX;
  agent->acceleration = ACCELERATION_MAX;
  // Speed and acceleration are set to fixed values, but this doubles whatever is there, so
  // repeated calls add up: 120 becomes 240, then 480.
  agent->angularSpeed = agent->angularSpeed * 2.0f;
}

Ref<NavMeshAgent> DemoController::Generate(glm::vec3 destination, std::optional<glm::vec3> start) {
  // Held across the generator call, so that what it draws from Random during the call comes from
  // the demo's stream too.
  RandomStream::Use use(*random_);
  if (start) {
    return characterGenerator->GenerateDemoCharacter(rootOfDemoCharacters, destination, *start,
                                                     Scene::Template{});
  }
  return characterGenerator->GenerateDemoCharacter(rootOfDemoCharacters, destination,
                                                   Scene::Template{});
}

void DemoController::SendAway(Ref<NavMeshAgent> agent) {
  RandomStream::Use use(*random_);
  characterGenerator->RemoveCharacter(agent);
}

// ---- elevator rides ----

Sequence DemoController::ElevatorCoroutine(int index) {
  if (characterElevators.empty()) {
    co_return;  // nobody to ride: the doors stay shut and the elevator free
  }
  int slots = Between(1, MAX_SLOTS);
  std::vector<Ref<NavMeshAgent>> passengers = TakePassengers(slots);
  // Marked before the first wait, so the main loop's next step cannot start a second ride on this
  // elevator.
  isAvailableElevators[static_cast<size_t>(index)] = false;
  DoorTrigger(index, "open");
  int arrivals = Between(1, MAX_ARRIVALS);
  for (int i = 0; i < arrivals; ++i) {
    SpawnArrival(index);
  }
  co_await Wait(DOOR_OPEN_TIME);

  // The demo ended while the doors stood open. These passengers had already left
  // characterElevators, so the ending did not send them away and the ride has to.
  if (!coroutine.IsRunning()) {
    for (Ref<NavMeshAgent>& passenger : passengers) {
      if (passenger) {
        SendAway(passenger);
        SpeedUpCharacter(passenger);
      }
    }
    DoorTrigger(index, "close");
    co_return;
  }
  for (Ref<NavMeshAgent>& passenger : passengers) {
    if (passenger) {
      passenger->SetDestination(elevatorPoints[static_cast<size_t>(index)]);
    }
  }
  while (true) {
    // Each pass removes the riders who have arrived. Once the demo has ended, those still far off
    // are turned back and their slots emptied, so the ride waits only for those close to the door.
    bool allAboard = BoardPassengers(passengers);
    if (allAboard) {
      DoorTrigger(index, "close");
      // The elevator stays unavailable through this rest of 3 to 10 seconds and is freed only
      // after the loop.
      float rest = Between(MIN_REST, MAX_REST);
      co_await Wait(rest);
      break;
    }
    if (!coroutine.IsRunning()) {
      TurnBackPassengers(passengers);
    }
    co_await Wait(BOARDING_POLL);
  }
  isAvailableElevators[static_cast<size_t>(index)] = true;
}

// Fills the slots from the last down, taking people from the front of the queue; slots left over
// stay empty. With four slots and two people queued, the first goes to slot 3, the second to slot
// 2, and slots 0 and 1 are empty.
std::vector<Ref<NavMeshAgent>> DemoController::TakePassengers(int slots) {
  std::vector<Ref<NavMeshAgent>> passengers(static_cast<size_t>(slots));
  for (int slot = slots - 1; slot >= 0 && !characterElevators.empty(); --slot) {
    passengers[static_cast<size_t>(slot)] = characterElevators.front();
    characterElevators.erase(characterElevators.begin());
  }
  return passengers;
}

void DemoController::SpawnArrival(int index) {
  glm::vec3 target = GetTargetPointWait();
  Ref<NavMeshAgent> agent = Generate(target, elevatorPoints[static_cast<size_t>(index)]);
  if (Chance() < LEAVE_AT_ONCE) {
    SendAway(agent);
  } else {
    // No limit is checked here, so arrivals can push the lobby past CHARACTERS_WAIT;
    // SpawnCharacters then adds nobody until it falls below that again.
    characterWaits.push_back(agent);
  }
}

bool DemoController::BoardPassengers(std::vector<Ref<NavMeshAgent>>& passengers) {
  bool allAboard = true;
  // Walks backwards to match TakePassengers, so whoever was first in the queue is looked at first.
  // Empty slots count as aboard, and a list of nothing else returns true.
  for (auto slot = passengers.rbegin(); slot != passengers.rend(); ++slot) {
    Ref<NavMeshAgent>& passenger = *slot;
    if (!passenger) {
      continue;
    }
    // The pathPending test comes first so that a rider whose route is still being worked out is
    // not taken to have arrived.
    if (!passenger->pathPending() && passenger->remainingDistance() < BOARDING_DISTANCE) {
      scene().Destroy(&passenger->gameObject());
      passenger = nullptr;
    } else {
      allAboard = false;
    }
  }
  return allAboard;
}

void DemoController::TurnBackPassengers(std::vector<Ref<NavMeshAgent>>& passengers) {
  for (Ref<NavMeshAgent>& passenger : passengers) {
    // A rider exactly at the limit, or nearer, keeps walking to the elevator. Emptying the slot of
    // one turned back stops BoardPassengers from waiting for them.
    if (passenger && passenger->remainingDistance() > TURN_BACK_DISTANCE) {
      passenger->SetVelocity(glm::vec3(0.0f));
      SendAway(passenger);
      SpeedUpCharacter(passenger);
      passenger = nullptr;
    }
  }
}

// ---- the building and the camera ----

void DemoController::Trigger(const Ref<Animator>& animator, const char* name) {
  if (animator) {
    animator->SetTrigger(name);
  }
}

void DemoController::DoorTrigger(int index, const char* action) {
  if (animatorBuilding) {
    // Trigger names count doors from 1, so index 0 with "open" gives "door1open".
    animatorBuilding->SetTrigger(fmt::format("door{}{}", index + 1, action));
  }
}

void DemoController::ShowBuilding(bool shown) {
  if (building) {
    building->SetActive(shown);
  }
}

void DemoController::SetAnimatorsEnabled(bool camera, bool buildingAnimator) {
  if (animatorCamera) {
    animatorCamera->SetEnabled(camera);
  }
  if (animatorBuilding) {
    animatorBuilding->SetEnabled(buildingAnimator);
  }
}

std::array<int, DemoController::ELEVATOR_COUNT> DemoController::CyclesRunning() const {
  std::array<int, ELEVATOR_COUNT> counts{};
  for (const auto& [index, handle] : cycles_) {
    // Finished handles stay in cycles_ until the next ride starts, so each is checked before it
    // counts.
    if (handle.IsRunning()) {
      ++counts[static_cast<size_t>(index)];
    }
  }
  return counts;
}

int DemoController::CharactersAlive() const {
  if (!rootOfDemoCharacters) {
    return 0;
  }
  // Counts everyone in the container, including passengers and people on their way out, so it can
  // exceed the two lists together.
  return static_cast<int>(rootOfDemoCharacters->GetComponentsInChildren<NavMeshAgent>(true).size());
}

}  // namespace liftload
