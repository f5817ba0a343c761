#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/sequence.h"
#include "platform/sequence_scheduler.h"

namespace liftload {

class Animator;
class CharacterGenerator;
class GameObject;
class NavMeshAgent;

// The living building behind the title and stage select screens: people come in through the
// three entrances, queue in the elevator hall, ride the six elevators away, step out of them,
// loiter in the lobby and leave. It is decoration with randomness of its own (its own stream of
// the shared source, so a seed gives the same building frame for frame and a stage's draws are
// untouched by it); only the choice of models follows what the player has found.
//
// The demo runs from the game's first frame; a stage start ends it with the camera rising and
// the building fading away; the stage select screen starts it again. The collection's reveal
// borrows the building:
//
//   StartSequence(demo, demo.EndDemoCoroutine(false));  // its people leave, nothing animates
//   ... camera trigger "door3", building trigger "door3open", and on the generator
//   GenerateDemoCharacter(parent, destination, DemoController::elevatorPoints[2], model) ...
//   demo.StartDemo(false);  // a fresh demo at once, the camera left where it is
class DemoController : public Component {
 public:
  static constexpr int ELEVATOR_COUNT = 6;
  // The door of each elevator: left and right wall, front to back. Elevator index i is
  // elevator number i + 1 in the building's trigger names.
  static constexpr std::array<glm::vec3, ELEVATOR_COUNT> elevatorPoints = {{
      {-4.5f, 0.0f, 2.5f},
      {4.5f, 0.0f, 2.5f},
      {-4.5f, 0.0f, 6.0f},
      {4.5f, 0.0f, 6.0f},
      {-4.5f, 0.0f, 9.5f},
      {4.5f, 0.0f, 9.5f},
  }};
  static constexpr int CHARACTERS_ELEVATOR = 10;  // below this many queued, new ones queue
  static constexpr int CHARACTERS_WAIT = 5;       // below this many in the lobby, new ones wait
  static constexpr float SPEED_MAX = 15.5f;       // units per second, a hurried walker
  static constexpr float ACCELERATION_MAX = 31.0f;

  Ref<GameObject> building;                    // carries the building's animator; set in the scene
  Ref<Animator> animatorCamera;                // on the main camera
  Ref<Animator> animatorBuilding;              // on the building
  Ref<CharacterGenerator> characterGenerator;  // on the same object
  Ref<GameObject> rootOfDemoCharacters;        // the "DemoCharacters" container
  // The running demo sequence; not running while the demo is off. Elevator cycles look at it
  // to learn that the demo has ended.
  SequenceHandle coroutine;
  std::array<bool, ELEVATOR_COUNT> isAvailableElevators{};
  std::vector<Ref<NavMeshAgent>> characterElevators;  // the queue in the hall, oldest first
  std::vector<Ref<NavMeshAgent>> characterWaits;      // loitering in the lobby, oldest first

  void Awake() override;
  // The demo begins on the controller's first frame.
  void Start() override;

  // Starts the demo unless it runs: the characters of a previous run are removed at once, and
  // with needAnimation the building fades in while the camera lowers onto it.
  void StartDemo(bool needAnimation);
  // Ends a running demo with its animation; false (and nothing happens) when none was running.
  bool StartStage(int elevators);
  // Ends the demo without its animation.
  void EndDemo();
  // The ending, hosted by this controller: everybody queued or waiting leaves in a hurry; with
  // needAnimation the camera rises and the building fades out and is hidden 1.6 s later.
  Sequence EndDemoCoroutine(bool needAnimation);
  // The demo itself: once a second new people, elevator cycles and lobby moves.
  Sequence DemoCoroutine(bool needAnimation);
  // One ride of elevator index 0..5: the doors open, people step out, the queue boards.
  Sequence ElevatorCoroutine(int index);

  void SpawnCharacters();
  void SpawnCharacterElevator();
  void SpawnCharacterWait();
  // A spot in the aisle between the elevators.
  glm::vec3 GetTargetPointElevator();
  // A spot in the lobby in front of the hall.
  glm::vec3 GetTargetPointWait();
  // A lobby walker may join the queue, leave, or stroll elsewhere.
  void ChangeCharacterWait(int index);
  static void SpeedUpCharacter(Ref<NavMeshAgent> agent);

  // Takes up to `slots` people from the front of the queue, filling the last slot first; slots
  // left over stay empty.
  std::vector<Ref<NavMeshAgent>> TakePassengers(int slots);

  // The sizes of the queue and the lobby the last time a batch of newcomers was considered,
  // before and after it came in, with a count of the batches so far.
  struct Batch {
    int number = 0;
    int queueBefore = 0;
    int lobbyBefore = 0;
    int queueAfter = 0;
    int lobbyAfter = 0;
  };
  const Batch& lastBatch() const { return lastBatch_; }

  bool IsRunning() const { return coroutine.IsRunning(); }
  // Elevator cycles running now on elevator index i.
  std::array<int, ELEVATOR_COUNT> CyclesRunning() const;
  // The walkers under the current "DemoCharacters" container.
  int CharactersAlive() const;

  static constexpr uint32_t RANDOM_STREAM = 0x44454d4fu;

 private:
  // Draws of the demo's own stream.
  float Chance();
  int Between(int min, int max);  // both ends included
  float Between(float min, float max);

  Ref<NavMeshAgent> Generate(glm::vec3 destination, std::optional<glm::vec3> start);
  void SendAway(Ref<NavMeshAgent> agent);
  void Trigger(const Ref<Animator>& animator, const char* name);
  void DoorTrigger(int index, const char* action);
  void ShowBuilding(bool shown);
  void SetAnimatorsEnabled(bool camera, bool building);
  void SpawnArrival(int index);
  // Destroys the passengers who have reached the door; true when nobody is left walking.
  bool BoardPassengers(std::vector<Ref<NavMeshAgent>>& passengers);
  // After the demo ended: passengers still far from the door turn back in a hurry.
  void TurnBackPassengers(std::vector<Ref<NavMeshAgent>>& passengers);

  std::optional<RandomStream> random_;
  std::vector<std::pair<int, SequenceHandle>> cycles_;
  Batch lastBatch_;
};

}  // namespace liftload
