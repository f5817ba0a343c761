/*
 * Runs the game scene frame by frame and checks the building demo: its population, its opening and
 * ending animations, its elevator rides and its random draws. In the DemoTest cases, SetUp builds
 * the scene and finds the demo, and scene time then passes through Frame, which also records the
 * walkers present. Many tests end the demo and wait until no recorded walker is alive. The
 * determinism tests build scenes of their own, each seeded before it is built.
 */
#include "demo/demo_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "app/demo_script_steps.h"
#include "app/script_runner.h"
#include "content/building_animations.h"
#include "content/stage_set.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/nav_mesh_agent.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sequence_scheduler.h"
#include "stage/character_generator.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// Turns seconds into a number of frames, so 0.45 s becomes 27 frames.
constexpr float FRAME = 1.0f / 60.0f;

// The game's scene on the headless device with its building, crowd and demo, watched frame by
// frame: every walker the demo ever made is remembered, so that the tests can tell whether it
// is gone in the end.
class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.Build();
    demo_ = game_.engine().scene().FindObjectOfType<DemoController>(true);
    ASSERT_NE(demo_, nullptr);
  }

  DemoController& Demo() { return *demo_; }
  Animator& BuildingAnimator() { return *Demo().animatorBuilding; }
  Animator& CameraAnimator() { return *Demo().animatorCamera; }
  GameObject& CameraObject() { return game_.built().mainCamera->gameObject(); }

  int LayerOf(const std::string& name) { return BuildingAnimator().LayerIndex(name); }
  std::string_view WallState() { return BuildingAnimator().CurrentState(LayerOf("Walls")); }
  std::string_view DoorState(int index) {
    // Indices start at 0 but layer names at 1: DoorState(2) reads the layer Door3.
    return BuildingAnimator().CurrentState(LayerOf("Door" + std::to_string(index + 1)));
  }

  // Walkers active in the scene (a walker leaves the crowd the moment its object goes).
  int LiveAgents() {
    return static_cast<int>(game_.engine().scene().FindObjectsOfType<NavMeshAgent>().size());
  }
  int CrowdAgents() { return DemoScriptSteps::CrowdAgents(game_.engine()); }

  // Tests must step through this and not through game_.Frame() directly, or walkers could come and
  // go without entering seen_.
  void Frame() {
    game_.Frame();
    Remember();
  }
  void Advance(float seconds) {
    // Adding one half rounds to the nearest frame; plain truncation could turn 1.2 s into 71
    // frames instead of 72 when the division falls slightly short.
    const int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Frame();
    }
  }
  // Runs until the condition holds, at most `seconds`; false if it never did.
  template <class Condition>
  bool AdvanceUntil(float seconds, Condition condition) {
    const int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) {
      // Tested before each step, so a condition that already holds costs no frame and the scene
      // stays in the state that met it. The check after the loop covers the last frame.
      if (condition()) {
        return true;
      }
      Frame();
    }
    return condition();
  }

  // Adds walkers not yet known to both vectors at the same index, then clears the raw pointers of
  // those that are gone. seen_ keeps its dead entries, so its size is the number of walkers
  // recorded so far.
  void Remember() {
    if (!Demo().rootOfDemoCharacters) {
      return;
    }
    for (NavMeshAgent* agent :
         Demo().rootOfDemoCharacters->GetComponentsInChildren<NavMeshAgent>(true)) {
      if (std::find(seenPointers_.begin(), seenPointers_.end(), agent) == seenPointers_.end()) {
        seenPointers_.push_back(agent);
        seen_.emplace_back(agent);
      }
    }
    // A destroyed walker's memory may be reused by a new one: forget the dead pointers.
    for (size_t i = 0; i < seen_.size(); ++i) {
      // Without this, the search above would take a new walker at a reused address for the old
      // one. As clearing comes after the search, such a walker may be added only at the next call.
      if (!seen_[i]) {
        seenPointers_[i] = nullptr;
      }
    }
  }
  int SeenAlive() const {
    return static_cast<int>(
        std::count_if(seen_.begin(), seen_.end(), [](const auto& agent) { return agent; }));
  }

  // The index of an elevator whose doors are opening now, or -1.
  int OpeningDoor() {
    for (int i = 0; i < DemoController::ELEVATOR_COUNT; ++i) {
      if (DoorState(i) == "Opening") {
        return i;
      }
    }
    return -1;
  }

  GameTestScene game_;
  DemoController* demo_ = nullptr;
  // Each reference turns false once its walker is destroyed, which is what SeenAlive counts by.
  std::vector<Ref<NavMeshAgent>> seen_;
  // Runs parallel to seen_. These pointers are only compared, not followed, as their walkers may
  // be gone.
  std::vector<const NavMeshAgent*> seenPointers_;
};

TEST_F(DemoTest, OverMinutesThePopulationStaysBoundedAndEveryWalkerGoes) {
  Frame();
  ASSERT_TRUE(Demo().IsRunning());
  int batches = 0;
  int peakAlive = 0;
  int peakQueue = 0;
  int peakLobby = 0;
  for (int second = 0; second < 240; ++second) {
    Advance(1.0f);
    // Newcomers come only into a short queue or a quiet lobby, at most three at a time.
    // (Arrivals from the elevators join the lobby and lobby walkers the queue besides.)
    const DemoController::Batch& batch = Demo().lastBatch();
    // The batch is sampled once a second, and a changed number marks a new one. A batch replaced
    // between two samples is not checked, but the number still counts it.
    if (batch.number != batches) {
      batches = batch.number;
      if (batch.queueBefore >= DemoController::CHARACTERS_ELEVATOR) {
        EXPECT_EQ(batch.queueAfter, batch.queueBefore) << "at " << second << " s";
      } else {
        EXPECT_LE(batch.queueAfter, 12) << "at " << second << " s";
      }
      if (batch.lobbyBefore >= DemoController::CHARACTERS_WAIT) {
        EXPECT_EQ(batch.lobbyAfter, batch.lobbyBefore) << "at " << second << " s";
      } else {
        EXPECT_LE(batch.lobbyAfter, 7) << "at " << second << " s";
      }
      peakQueue = std::max(peakQueue, batch.queueBefore);
      peakLobby = std::max(peakLobby, batch.lobbyBefore);
    }
    peakAlive = std::max(peakAlive, Demo().CharactersAlive());
    // No agent outlives its object in the crowd, and every live walker walks in it.
    EXPECT_EQ(CrowdAgents(), LiveAgents()) << "at " << second << " s";
  }
  // Close to one batch a second over 240 seconds, with room for ten fewer.
  EXPECT_GE(batches, 230);
  EXPECT_GT(peakAlive, 10) << "the building should be busy";
  EXPECT_LT(peakAlive, 120);
  EXPECT_LE(peakQueue, 30);
  EXPECT_LE(peakLobby, 30);
  // With fewer than 120 alive at any sample, more than 200 recorded walkers means that many were
  // replaced.
  EXPECT_GT(seen_.size(), 200u) << "people should come and go";

  Demo().EndDemo();
  EXPECT_TRUE(AdvanceUntil(30.0f, [&] { return SeenAlive() == 0; }))
      << SeenAlive() << " walkers never left";
  EXPECT_EQ(CrowdAgents(), 0);
  EXPECT_EQ(Demo().CharactersAlive(), 0);
}

TEST_F(DemoTest, TheGameOpensWithTheCameraLoweringAndTheBuildingFadingIn) {
  const glm::vec3 start = CameraObject().transform().position();
  EXPECT_EQ(start, StageSet::CAMERA_POSITION);
  Frame();
  Frame();
  EXPECT_EQ(CameraAnimator().CurrentState(), "Lower");
  EXPECT_EQ(WallState(), "FadingIn");
  // 72 frames, after which both fades must be over. The camera has to stand at the title pose with
  // its animator already switched off.
  Advance(1.2f);
  EXPECT_FALSE(CameraAnimator().enabled()) << "the camera keeps its pose without the animator";
  EXPECT_EQ(WallState(), "Shown");
  const glm::vec3 title = CameraObject().transform().position();
  EXPECT_NEAR(glm::distance(title, BuildingAnimations::TITLE_CAMERA_POSITION), 0.0f, 1e-3f);
}

TEST_F(DemoTest, AStageStartEndsTheDemoWithTheCameraRisingAndTheBuildingFading) {
  Advance(10.0f);
  ASSERT_TRUE(Demo().IsRunning());
  game_.built().stageController->StartStage(1, 2, 4, 0);
  // Checked before any frame runs: StartStage must stop the demo, empty both lists and speed up
  // the remaining walkers within the call itself.
  EXPECT_FALSE(Demo().IsRunning());
  EXPECT_TRUE(Demo().characterElevators.empty());
  EXPECT_TRUE(Demo().characterWaits.empty());
  for (NavMeshAgent* agent : Demo().rootOfDemoCharacters->GetComponentsInChildren<NavMeshAgent>()) {
    EXPECT_EQ(agent->speed, DemoController::SPEED_MAX);
    EXPECT_EQ(agent->acceleration, DemoController::ACCELERATION_MAX);
  }

  // Half a second of nothing, then the camera rises as the building fades.
  Advance(0.45f);
  EXPECT_FALSE(CameraAnimator().enabled());
  EXPECT_EQ(WallState(), "Shown");
  Advance(0.1f);
  EXPECT_TRUE(CameraAnimator().enabled());
  EXPECT_EQ(CameraAnimator().CurrentState(), "Upper");
  EXPECT_EQ(WallState(), "FadingOut");
  Advance(1.1f);
  EXPECT_FALSE(CameraAnimator().enabled());
  EXPECT_FALSE(BuildingAnimator().enabled());
  EXPECT_FALSE(Demo().building->activeSelf());
  EXPECT_NEAR(glm::distance(CameraObject().transform().position(), StageSet::CAMERA_POSITION), 0.0f,
              1e-3f);
  // The walkers must still find their way out although the building is already inactive.
  EXPECT_TRUE(AdvanceUntil(20.0f, [&] { return SeenAlive() == 0; }));
  EXPECT_EQ(CrowdAgents(), 0);

  // Back to stage select: the demo comes back with its opening.
  game_.built().stageController->ReturnToStageSelect();
  EXPECT_TRUE(Demo().IsRunning());
  EXPECT_TRUE(Demo().building->activeSelf());
  Frame();
  EXPECT_EQ(CameraAnimator().CurrentState(), "Lower");
  EXPECT_EQ(WallState(), "FadingIn");
}

TEST_F(DemoTest, ACycleWithAnEmptyQueueEndsAtOnceAndLeavesTheDoorShut) {
  Advance(3.0f);
  // Ending the demo empties the queue, which the cycle below needs, and stops newcomers from
  // filling it again.
  Demo().EndDemo();
  Frame();
  ASSERT_TRUE(Demo().characterElevators.empty());
  // A ride cut short leaves its elevator marked as taken, so the flags are set by hand to make the
  // cycle start from a free elevator.
  Demo().isAvailableElevators.fill(true);
  // The cycle must run to its end inside StartSequence, so the checks that follow come before any
  // frame.
  SequenceHandle cycle = StartSequence(Demo(), Demo().ElevatorCoroutine(2));
  EXPECT_FALSE(cycle.IsRunning());
  EXPECT_TRUE(Demo().isAvailableElevators[2]);
  EXPECT_FALSE(BuildingAnimator().IsTriggerSet("door3open"));
  Frame();
  EXPECT_EQ(DoorState(2), "Closed");
}

TEST_F(DemoTest, SixSlotsWithAQueueOfTwoFillTheLastTwo) {
  Frame();
  // Stops the running demo, so that the queue holds just the two walkers placed in it below.
  Demo().EndDemo();
  Frame();
  CharacterGenerator& generator = *Demo().characterGenerator;
  Ref<NavMeshAgent> oldest = generator.GenerateDemoCharacter(
      Demo().rootOfDemoCharacters, Demo().GetTargetPointElevator(), Scene::Template{});
  Ref<NavMeshAgent> newer = generator.GenerateDemoCharacter(
      Demo().rootOfDemoCharacters, Demo().GetTargetPointElevator(), Scene::Template{});
  Demo().characterElevators = {oldest, newer};
  // Slots fill from the back, the oldest first: with six slots and two waiting, the oldest takes
  // slot 5, the newer slot 4, and slots 0 to 3 hold empty references.
  std::vector<Ref<NavMeshAgent>> passengers = Demo().TakePassengers(6);
  ASSERT_EQ(passengers.size(), 6u);
  for (size_t slot = 0; slot < 4; ++slot) {
    EXPECT_FALSE(passengers[slot]) << "slot " << slot;
  }
  EXPECT_EQ(passengers[5].get(), oldest.get());
  EXPECT_EQ(passengers[4].get(), newer.get());
  EXPECT_TRUE(Demo().characterElevators.empty());
  Frame();
  EXPECT_TRUE(oldest->isOnNavMesh()) << "a passenger is a real walker";
}

TEST_F(DemoTest, EndingInTheFirstSecondOfARideClosesTheDoorAndSendsEveryoneAway) {
  Frame();
  // Stops on the frame where a door is first seen opening, so that the demo ends before the ride's
  // second step.
  ASSERT_TRUE(AdvanceUntil(60.0f, [&] { return OpeningDoor() >= 0; }));
  const int door = OpeningDoor();
  Demo().EndDemo();
  Frame();
  for (NavMeshAgent* agent : Demo().rootOfDemoCharacters->GetComponentsInChildren<NavMeshAgent>()) {
    EXPECT_EQ(agent->speed, DemoController::SPEED_MAX);
  }
  // At the ride's second step, a second after the doors opened, they close again.
  EXPECT_TRUE(AdvanceUntil(1.1f, [&] { return DoorState(door) == "Closing"; }));
  EXPECT_FALSE(Demo().isAvailableElevators[static_cast<size_t>(door)])
      << "a ride cut short leaves its elevator taken";
  EXPECT_TRUE(AdvanceUntil(20.0f, [&] { return SeenAlive() == 0; }));
  EXPECT_EQ(CrowdAgents(), 0);
  // The elevator stays marked as taken, yet no cycle may still be running for it.
  EXPECT_EQ(Demo().CyclesRunning()[static_cast<size_t>(door)], 0);
}

TEST_F(DemoTest, EndingWhilePassengersBoardClosesTheDoorAndFreesTheElevatorLater) {
  Frame();
  // A ride past its first second, still boarding.
  int door = -1;
  // Not every ride is still boarding after 1.3 s. A door that is no longer open by then is passed
  // over and the next opening awaited, for up to 40 tries.
  for (int attempt = 0; attempt < 40 && door < 0; ++attempt) {
    ASSERT_TRUE(AdvanceUntil(60.0f, [&] { return OpeningDoor() >= 0; }));
    const int opening = OpeningDoor();
    Advance(1.3f);
    if (DoorState(opening) == "Open") {
      door = opening;
    }
  }
  ASSERT_GE(door, 0) << "no ride was still boarding 1.3 s after its doors opened";
  Demo().EndDemo();
  ASSERT_TRUE(AdvanceUntil(10.0f, [&] { return DoorState(door) == "Closing"; }));
  double closedAt = game_.engine().time();
  ASSERT_TRUE(
      AdvanceUntil(12.0f, [&] { return Demo().isAvailableElevators[static_cast<size_t>(door)]; }));
  double rest = game_.engine().time() - closedAt;
  // The elevator rests for 3 to 10 seconds after its door starts to close. The small margins allow
  // for the frames at which the two moments are noticed.
  EXPECT_GE(rest, 3.0 - 0.1);
  EXPECT_LE(rest, 10.0 + 0.2);
  EXPECT_TRUE(AdvanceUntil(20.0f, [&] { return SeenAlive() == 0; }));
  EXPECT_EQ(CrowdAgents(), 0);
}

TEST_F(DemoTest, StartStageAfterEndDemoReportsNoDemoAndPlaysNothing) {
  Advance(3.0f);
  Demo().EndDemo();
  Frame();
  // With the demo already ended, StartStage returns false and must start neither the camera's rise
  // nor the fade, so the building stays shown.
  EXPECT_FALSE(Demo().StartStage(6));
  Advance(2.0f);
  EXPECT_FALSE(CameraAnimator().enabled());
  EXPECT_NE(CameraAnimator().CurrentState(), "Upper");
  EXPECT_EQ(WallState(), "Shown");
  EXPECT_TRUE(Demo().building->activeSelf());
}

TEST_F(DemoTest, StartDemoWithoutAnimationReplacesTheCharactersAtOnce) {
  Advance(8.0f);
  const glm::vec3 pose = CameraObject().transform().position();
  // Ends the demo without animation but leaves its walkers in place, so that StartDemo below finds
  // an old root to replace.
  StartSequence(Demo(), Demo().EndDemoCoroutine(false));
  Frame();
  Ref<GameObject> oldRoot = Demo().rootOfDemoCharacters;
  std::vector<Ref<NavMeshAgent>> leftovers;
  for (NavMeshAgent* agent : oldRoot->GetComponentsInChildren<NavMeshAgent>()) {
    leftovers.emplace_back(agent);
  }
  // Without leftovers, the loop that expects them gone would check nothing.
  ASSERT_FALSE(leftovers.empty());
  Demo().StartDemo(false);
  // No frame has run since StartDemo, so the old root and its walkers must be destroyed within the
  // call.
  EXPECT_FALSE(oldRoot);
  for (const Ref<NavMeshAgent>& agent : leftovers) {
    EXPECT_FALSE(agent);
  }
  ASSERT_TRUE(Demo().rootOfDemoCharacters);
  EXPECT_EQ(Demo().rootOfDemoCharacters->name(), "DemoCharacters");
  EXPECT_FALSE(CameraAnimator().IsTriggerSet("lower"));
  EXPECT_FALSE(BuildingAnimator().IsTriggerSet("alpha1"));
  Advance(1.5f);
  EXPECT_EQ(WallState(), "Shown");
  // Compared exactly, without a tolerance, because nothing may move the camera here.
  EXPECT_EQ(CameraObject().transform().position(), pose);
  EXPECT_TRUE(Demo().IsRunning());
  EXPECT_EQ(CrowdAgents(), LiveAgents());
}

TEST_F(DemoTest, StartDemoWhileRunningChangesNothing) {
  Advance(3.0f);
  Ref<GameObject> root = Demo().rootOfDemoCharacters;
  Demo().StartDemo(true);
  // The old root must be alive as well as equal, since a new object could have been given the same
  // address.
  EXPECT_TRUE(root);
  EXPECT_EQ(Demo().rootOfDemoCharacters.get(), root.get());
}

TEST_F(DemoTest, WalkersFaceWhereTheyWalk) {
  Advance(6.0f);
  // A walker that has just turned a corner may still be turning; nearly all look ahead.
  int walking = 0;
  int facing = 0;
  for (int sample = 0; sample < 10; ++sample) {
    Advance(0.5f);
    for (NavMeshAgent* agent :
         Demo().rootOfDemoCharacters->GetComponentsInChildren<NavMeshAgent>()) {
      const glm::vec3 velocity = agent->velocity();
      // A walker that is almost standing has no useful direction, and normalizing a zero vector
      // would not give a valid one.
      if (glm::length(velocity) < 1.0f) {
        continue;
      }
      const glm::vec3 forward = agent->transform().forward();
      ++walking;
      // Height is dropped, so only the heading counts. A dot product above 0.7 means within about
      // 45 degrees.
      if (glm::dot(glm::normalize(glm::vec3(velocity.x, 0, velocity.z)), forward) > 0.7f) {
        ++facing;
      }
    }
  }
  ASSERT_GT(walking, 20);
  // Nine in ten without division: 45 of 50 gives 450 against 450 and passes, 44 gives 440 and
  // fails.
  EXPECT_GE(facing * 10, walking * 9) << facing << " of " << walking << " face their way";
}

// The demo's draws are its own: a seed gives the same building, and a stage's draws do not
// depend on how long the demo has run.
std::string DumpAfter(uint32_t seed, float seconds) {
  GameTestScene game;
  // Seeded before Build, so that draws made while the scene is built depend on the seed too.
  Random::Seed(seed);
  game.Build();
  game.Advance(seconds);
  ScriptRunner runner(game.engine(), game.device());
  DemoScriptSteps::Register(runner);
  return runner.stateDump().ToJson();
}

TEST(DemoDeterminismTest, OneSeedGivesTheSameDemoFrameForFrame) {
  const std::string first = DumpAfter(77, 60.0f);
  const std::string second = DumpAfter(77, 60.0f);
  EXPECT_EQ(first, second);
  // Two equal dumps would prove little if the demo were missing from them.
  EXPECT_NE(first.find("\"demo\""), std::string::npos);
  EXPECT_NE(first, DumpAfter(78, 60.0f)) << "another seed should give another building";
}

TEST(DemoDeterminismTest, TheDemoDrawsNothingFromTheSharedStream) {
  // Returns the shared stream's next value after the given time. The values after 1 and 20 seconds
  // agree only if the demo left the stream where it was.
  auto nextDraw = [](float seconds) {
    GameTestScene game;
    Random::Seed(5);
    game.Build();
    game.Advance(seconds);
    return Random::Value();
  };
  EXPECT_EQ(nextDraw(1.0f), nextDraw(20.0f));
}

}  // namespace
}  // namespace liftload
