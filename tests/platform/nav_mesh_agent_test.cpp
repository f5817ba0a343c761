/*
 * Walks agents over small floors in a headless engine and checks where they are, how fast they
 * move and what they report after a given number of frames. A test builds a mesh from a source,
 * hands it to a crowd component in the scene, makes agents and gives them destinations, then steps
 * the engine frame by frame. Agents and crowd find each other through the scene, in whichever
 * order they are made. The device, engine and scene belong to the fixture, so each test starts
 * from an empty scene.
 */
#include "platform/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "nav_test_floors.h"
#include "platform/engine.h"
#include "platform/nav_crowd.h"
#include "platform/nav_mesh.h"

namespace liftload {
namespace {

using nav_test::Across;
using nav_test::BlockedRoom;
using nav_test::PathLength;
using nav_test::TwoRooms;

// Simulated seconds in one frame. The tests count 60 frames to the second, so Frames(30) is half a
// second.
constexpr float STEP = HeadlessDevice::kDefaultStep;

// Degrees about +Y of where the object faces (0 along +Z, 90 along +X).
float Heading(const GameObject& object) {
  // With x as the first argument the angle grows from +Z towards +X. The result jumps between 180
  // and -180 at -Z, so plain subtraction of two headings works only in tests that turn well away
  // from there.
  glm::vec3 forward = object.transform().forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

class NavMeshAgentTest : public ::testing::Test {
 protected:
  NavCrowd& MakeCrowd(const NavMeshSource& source) {
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(source);
    // An ASSERT cannot be used in a function that returns a value, so after a failed build the
    // test goes on with a crowd that has no mesh.
    EXPECT_NE(mesh, nullptr);
    return engine.scene().CreateObject("Navigation").AddComponent<NavCrowd>(std::move(mesh));
  }
  NavMeshAgent& MakeAgent(const glm::vec3& position, const std::string& name = "Walker") {
    GameObject& walker = engine.scene().CreateObject(name);
    // Placed before the component is added, so the agent finds its object already at the starting
    // point.
    walker.transform().localPosition = position;
    return walker.AddComponent<NavMeshAgent>();
  }
  // The ASSERT ends this helper alone: a caller carries on after a failed step, though the test is
  // marked as failed. ASSERT also needs the void return type.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(engine.Step());
    }
  }
  // The pending check has to be there because, until a path is found, the remaining distance is
  // just the straight line to the destination. An agent that was given no destination has 0 to go
  // and also counts as arrived. The comparison is strict, so a stopping distance of 0 could not be
  // met.
  static bool Arrived(const NavMeshAgent& agent) {
    return !agent.pathPending() && agent.remainingDistance() < agent.stoppingDistance;
  }

  // The device must stay declared before the engine that refers to it: members are built in this
  // order and destroyed in reverse.
  HeadlessDevice device;
  Engine engine{device};
};

// Round the block at top speed, give or take the start and the slowing at the end: it arrives
// within the time its speed allows, never enters the block, never goes faster than its speed,
// and its path is pending only until the first crowd update has found one.
TEST_F(NavMeshAgentTest, ArrivesAcrossTheFloorRoundAnObstacleInTheTimeItsSpeedAllows) {
  NavCrowd& crowd = MakeCrowd(BlockedRoom::Source());
  const glm::vec3 start{1.0f, 0.0f, 1.0f};
  const glm::vec3 goal{9.0f, 0.0f, 1.0f};
  NavMeshAgent& agent = MakeAgent(start);
  agent.stoppingDistance = 0.2f;
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(agent.remainingDistance(), 0.0f) << "no destination yet";
  agent.SetDestination(goal);
  EXPECT_TRUE(agent.pathPending());
  EXPECT_FLOAT_EQ(agent.remainingDistance(), glm::distance(start, goal));

  const float length = PathLength(crowd.navMesh()->FindPath(start, goal));
  // Speeding up from rest to speed v at acceleration a takes v / a seconds but covers what full
  // speed would in half that time, so it costs v / 2a extra. Braking costs the same again, hence
  // one whole v / a, plus a second to spare.
  const float allowed = length / agent.speed + agent.speed / agent.acceleration + 1.0f;
  bool hadPath = false;
  float time = 0.0f;
  float fastest = 0.0f;
  // The time limit ends the loop if the agent gets stuck, and the Arrived check after it then
  // reports the failure.
  while (!Arrived(agent) && time < allowed) {
    Frames(1);
    time += STEP;
    // Pending frames may come only before the first frame with a path. Once hadPath is set, a
    // pending frame means the path was lost on the way.
    if (agent.pathPending()) {
      EXPECT_FALSE(hadPath) << "pending again at " << time << " s";
    } else {
      hadPath = true;
      // Arriving drops the path, so on the last round of the loop hasPath may already be false.
      EXPECT_TRUE(agent.hasPath() || Arrived(agent));
    }
    glm::vec3 at = agent.transform().position();
    EXPECT_FALSE(BlockedRoom::InBlock(at)) << at.x << ", " << at.z << " at " << time << " s";
    fastest = std::max(fastest, glm::length(agent.velocity()));
  }
  EXPECT_TRUE(Arrived(agent)) << "still " << agent.remainingDistance() << " to go";
  EXPECT_GT(time, length / agent.speed) << "no faster than its speed allows";
  EXPECT_LE(fastest, agent.speed * 1.01f);
  EXPECT_LT(Across(agent.transform().position(), goal), agent.stoppingDistance + 0.01f);
  EXPECT_FALSE(agent.hasPath());

  // Arrived, it stays where it stopped.
  glm::vec3 stopped = agent.transform().position();
  Frames(60);
  EXPECT_LT(Across(agent.transform().position(), stopped), 0.01f);
  EXPECT_FALSE(agent.pathPending());
}

// A destination off the floor, or on a floor it cannot reach: it walks to the reachable point
// nearest the destination and stops there.
struct UnreachableCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // letters, digits or underscores.
  const char* name;
  glm::vec3 destination;
};

// Takes the engine and helpers from the fixture and adds the parameter, so that the plain tests
// need none.
class NavMeshAgentUnreachableTest : public NavMeshAgentTest,
                                    public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(NavMeshAgentUnreachableTest, StopsAtTheNearestReachablePoint) {
  NavMeshSource source;
  source.AddRectangle({0.0f, 0.0f}, {6.0f, 4.0f});
  source.AddRectangle({8.0f, 0.0f}, {12.0f, 4.0f});  // an island out of reach
  NavCrowd& crowd = MakeCrowd(source);
  const glm::vec3 start{1.0f, 0.0f, 2.0f};
  const glm::vec3 destination = GetParam().destination;
  // The expected end comes from the same mesh the crowd walks on, so the agent is compared with
  // the path search and not with coordinates worked out by hand.
  const glm::vec3 expected = crowd.navMesh()->FindPath(start, destination).back();
  // Guards the island case: if the rooms were joined, the path would end at x = 10 and the checks
  // below would pass without testing anything.
  ASSERT_LT(expected.x, 6.0f) << "the nearest reachable point is in the first room";

  NavMeshAgent& agent = MakeAgent(start);
  agent.SetDestination(destination);
  Frames(8 * 60);
  EXPECT_FALSE(agent.pathPending());
  EXPECT_LT(Across(agent.transform().position(), expected), 0.05f);
  // Measured to the reachable end and not to the destination asked for, which in the FarOffAbove
  // case is more than 30 units away.
  EXPECT_LT(agent.remainingDistance(), 0.05f);
  EXPECT_LT(glm::length(agent.velocity()), 0.05f);
  // The destination is kept as it was given and is not replaced by the point on the floor.
  EXPECT_EQ(agent.destination(), destination);
}

INSTANTIATE_TEST_SUITE_P(Destinations, NavMeshAgentUnreachableTest,
                         ::testing::Values(UnreachableCase{"OffTheFloorBeside", {3.0f, 0.0f, 9.0f}},
                                           UnreachableCase{"FarOffAbove", {-30.0f, 5.0f, 2.0f}},
                                           UnreachableCase{"OnAnIsland", {10.0f, 0.0f, 2.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Forty people from one room to places in the other, all through one doorway: every one gets
// to its place, and no one is ever in the wall (nor, give or take a cell of the mesh, nearer to
// it than their radius) or off the floor on the way.
TEST_F(NavMeshAgentTest, FortyAgentsThroughOneDoorwayAllArriveWithoutCrossingWalls) {
  NavCrowd& crowd = MakeCrowd(TwoRooms::Source());
  std::vector<NavMeshAgent*> agents;
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 8; ++column) {
      // Columns run from x = 0.6 to 0.6 + 7 x 0.97 = 7.39, which keeps the outer ones clear of the
      // edges of the 8 wide room.
      float x = 0.6f + static_cast<float>(column) * 0.97f;
      NavMeshAgent& agent = MakeAgent({x, 0.0f, 0.8f + static_cast<float>(row) * 1.2f});
      agent.stoppingDistance = 0.3f;
      // Goals mirror the starts about z = 8.5, the middle of the wall: the row at 0.8 goes to 16.2
      // and the row at 5.6 to 11.4. Everyone has a separate place, at least 0.97 from the next, so
      // all of them can stand there at once.
      agent.SetDestination({x, 0.0f, 16.2f - static_cast<float>(row) * 1.2f});
      agents.push_back(&agent);
    }
  }
  Frames(1);
  EXPECT_EQ(crowd.activeAgentCount(), 40);

  std::vector<bool> arrived(agents.size(), false);
  int frames = 0;
  // One simulated minute, so that a jam in the doorway fails the test and does not hang it.
  const int limit = 60 * 60;
  while (std::count(arrived.begin(), arrived.end(), true) < 40 && frames < limit) {
    Frames(1);
    ++frames;
    for (size_t i = 0; i < agents.size(); ++i) {
      glm::vec3 at = agents[i]->transform().position();
      // ASSERT stops at the first agent out of place; with forty agents over thousands of frames,
      // EXPECT could repeat the same failure endlessly.
      ASSERT_GT(TwoRooms::DistanceToWall(at), NAV_AGENT_RADIUS - NAV_MESH_CELL_SIZE)
          << "agent " << i << " at " << at.x << ", " << at.z;
      ASSERT_TRUE(crowd.navMesh()->Contains(at, 0.05f))
          << "agent " << i << " off the floor at " << at.x << ", " << at.z;
      // Once set, the mark stays, since an agent that has arrived may be pushed out of its
      // stopping distance by others still finding their places.
      arrived[i] = arrived[i] || Arrived(*agents[i]);
    }
  }
  for (size_t i = 0; i < agents.size(); ++i) {
    EXPECT_TRUE(arrived[i]) << "agent " << i << " still " << agents[i]->remainingDistance();
    // Shows that the agents really came through the doorway, whatever their remaining distance
    // says.
    EXPECT_GT(agents[i]->transform().position().z, TwoRooms::WALL_BACK) << "agent " << i;
  }
}

TEST_F(NavMeshAgentTest, DestroyedAgentLeavesTheCrowdInTheSameFrame) {
  NavCrowd& crowd = MakeCrowd(BlockedRoom::Source());
  NavMeshAgent& stays = MakeAgent({1.0f, 0.0f, 1.0f}, "Stays");
  NavMeshAgent& goes = MakeAgent({1.0f, 0.0f, 3.0f}, "Goes");
  stays.SetDestination({9.0f, 0.0f, 1.0f});
  goes.SetDestination({9.0f, 0.0f, 3.0f});
  Frames(10);
  ASSERT_EQ(crowd.activeAgentCount(), 2);

  // Taken while the agent is alive. After Destroy the reference goes must not be used, and ref is
  // what tells that the agent is gone.
  Ref<NavMeshAgent> ref(goes);
  engine.scene().Destroy(&goes.gameObject());
  // No frame has run since Destroy, so the count must drop at once and not at the next crowd
  // update.
  EXPECT_EQ(crowd.activeAgentCount(), 1);
  EXPECT_FALSE(ref);
  glm::vec3 before = stays.transform().position();
  Frames(10);
  EXPECT_EQ(crowd.activeAgentCount(), 1);
  EXPECT_GT(Across(stays.transform().position(), before), 0.1f) << "the other walks on";
}

// The same from inside a frame: a behaviour destroys a walker in its Update, and the crowd's
// step later in that frame no longer holds it.
TEST_F(NavMeshAgentTest, AgentDestroyedDuringAFrameIsGoneBeforeTheCrowdSteps) {
  struct Destroyer : Component {
    Ref<GameObject> target;
    void Update() override { scene().Destroy(target.get()); }
  };
  NavCrowd& crowd = MakeCrowd(BlockedRoom::Source());
  NavMeshAgent& agent = MakeAgent({1.0f, 0.0f, 1.0f});
  agent.SetDestination({9.0f, 0.0f, 1.0f});
  Frames(2);
  ASSERT_EQ(crowd.activeAgentCount(), 1);
  // No count can be -1, so a hook that did not run cannot pass for an empty crowd.
  int seen = -1;
  // The hook holds references to the locals seen and crowd, so it is removed before the test
  // returns; the engine outlives them both.
  int hook = engine.AddFrameHook(FrameHookStage::Navigation,
                                 [&](float) { seen = crowd.activeAgentCount(); });
  engine.scene().CreateObject("Destroyer").AddComponent<Destroyer>().target = &agent.gameObject();
  Frames(1);
  EXPECT_EQ(seen, 0);
  engine.RemoveFrameHook(hook);
}

TEST_F(NavMeshAgentTest, TurnsTowardsWhereItWalksAtItsAngularSpeed) {
  NavMeshSource source;
  source.AddRectangle({-10.0f, -10.0f}, {10.0f, 10.0f});
  MakeCrowd(source);
  NavMeshAgent& agent = MakeAgent({0.0f, 0.0f, 0.0f});
  // 90 degrees a second is 1.5 degrees a frame: 45 after the first 30 frames, and the full quarter
  // turn after 60.
  agent.angularSpeed = 90.0f;
  ASSERT_NEAR(Heading(agent.gameObject()), 0.0f, 0.01f);
  agent.SetDestination({9.0f, 0.0f, 0.0f});  // along +X: a quarter turn to the right

  float previous = Heading(agent.gameObject());
  for (int frame = 1; frame <= 30; ++frame) {
    Frames(1);
    float heading = Heading(agent.gameObject());
    EXPECT_LE(std::abs(heading - previous), 90.0f * STEP + 0.01f) << "frame " << frame;
    // The turn goes from 0 up to 90, so the heading may only grow. Going the long way round would
    // make it fall below 0 at once.
    EXPECT_GE(heading, previous - 0.01f) << "always the short way round, frame " << frame;
    previous = heading;
  }
  EXPECT_NEAR(previous, 45.0f, 2.0f) << "half a second at 90 degrees a second";
  Frames(60);
  EXPECT_NEAR(Heading(agent.gameObject()), 90.0f, 1.0f) << "facing where it walks";
}

TEST_F(NavMeshAgentTest, BrakesToStopAtItsDestinationWithoutRunningPastAndTurningBack) {
  NavMeshSource source;
  // The goal at x = 2 has 8 more units of floor behind it, so it is the braking that stops the
  // agent and not the edge.
  source.AddRectangle({-10.0f, -2.0f}, {10.0f, 2.0f});
  MakeCrowd(source);
  NavMeshAgent& agent = MakeAgent({-6.0f, 0.0f, 0.0f});
  const glm::vec3 goal{2.0f, 0.0f, 0.0f};
  agent.SetDestination(goal);  // along +X at full speed, then a stop in the middle of the floor

  float farthest = -100.0f;
  for (int frame = 0; frame < 5 * 60; ++frame) {
    Frames(1);
    farthest = std::max(farthest, agent.transform().position().x);
    // Settling on the spot may creep, slower than makes it turn; walking back would.
    EXPECT_GE(agent.velocity().x, -0.05f) << "never walks back, frame " << frame;
  }
  EXPECT_LE(farthest, goal.x + 0.05f) << "did not run past its destination";
  EXPECT_LT(Across(agent.transform().position(), goal), 0.05f);
  // An agent that had overrun and walked back would face -X, a heading of -90.
  EXPECT_NEAR(Heading(agent.gameObject()), 90.0f, 1.0f) << "still facing the way it came";
}

TEST_F(NavMeshAgentTest, ZeroVelocityStopsItOnTheSpotAndItSetsOffAgain) {
  NavMeshSource source;
  source.AddRectangle({-10.0f, -2.0f}, {10.0f, 2.0f});
  MakeCrowd(source);
  NavMeshAgent& agent = MakeAgent({-9.0f, 0.0f, 0.0f});
  agent.stoppingDistance = 0.1f;
  agent.SetDestination({9.0f, 0.0f, 0.0f});
  Frames(90);
  ASSERT_NEAR(glm::length(agent.velocity()), agent.speed, 0.05f) << "walking at full speed";

  agent.SetVelocity(glm::vec3(0.0f));
  // Checked before any frame runs: the new velocity must be readable straight away.
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  glm::vec3 before = agent.transform().position();
  Frames(1);
  // From standing, one step at most reaches acceleration x step.
  EXPECT_LE(glm::length(agent.velocity()), agent.acceleration * STEP + 1e-3f);
  // One step from rest gives a speed of at most acceleration x STEP, and that speed held for one
  // step covers acceleration x STEP x STEP.
  EXPECT_LE(Across(agent.transform().position(), before), agent.acceleration * STEP * STEP + 1e-3f);
  // No second SetDestination: stopping the agent leaves its destination in place, and it walks on
  // by itself.
  Frames(6 * 60);
  EXPECT_TRUE(Arrived(agent)) << "on its way again";
}

TEST_F(NavMeshAgentTest, NewSettingsCountFromTheNextFrame) {
  NavMeshSource source;
  // The length matters at the higher speed: braking from 15.5 at 31 takes 15.5 x 15.5 / 62, about
  // 3.9 units, so the agent must still be well short of x = 19 when its speed is read.
  source.AddRectangle({-20.0f, -2.0f}, {20.0f, 2.0f});
  MakeCrowd(source);
  NavMeshAgent& agent = MakeAgent({-19.0f, 0.0f, 0.0f});
  agent.SetDestination({19.0f, 0.0f, 0.0f});
  Frames(90);
  ASSERT_NEAR(glm::length(agent.velocity()), NAV_AGENT_SPEED, 0.05f);
  // Hurried.
  agent.speed = 15.5f;
  agent.acceleration = 31.0f;
  Frames(1);
  // One frame at the new acceleration adds 31 / 60, about 0.52. The old acceleration or the old
  // speed limit would show here.
  EXPECT_NEAR(glm::length(agent.velocity()), NAV_AGENT_SPEED + 31.0f * STEP, 0.05f);
  // Half a second at 31 adds up to 15.5, enough to reach the new top speed even from rest.
  Frames(30);
  EXPECT_NEAR(glm::length(agent.velocity()), 15.5f, 0.05f);
}

TEST_F(NavMeshAgentTest, StartsWithTheNavigationDefaults) {
  NavMeshAgent& agent = MakeAgent({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(agent.speed, NAV_AGENT_SPEED);
  EXPECT_EQ(agent.acceleration, NAV_AGENT_ACCELERATION);
  EXPECT_EQ(agent.angularSpeed, NAV_AGENT_ANGULAR_SPEED);
  EXPECT_EQ(agent.stoppingDistance, NAV_AGENT_STOPPING_DISTANCE);
  EXPECT_EQ(agent.radius, NAV_AGENT_RADIUS);
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  // An agent can be made and read without a crowd; it simply is not on a mesh.
  EXPECT_FALSE(agent.isOnNavMesh()) << "no crowd in the scene";
}

// Agents made before the crowd join it when it wakes; an agent whose object is hidden leaves
// the crowd and comes back where it was, walking on to its destination.
TEST_F(NavMeshAgentTest, AgentsJoinTheCrowdWhileActiveWhenEverItCame) {
  NavMeshAgent& early = MakeAgent({1.0f, 0.0f, 1.0f});
  early.stoppingDistance = 0.2f;
  early.SetDestination({9.0f, 0.0f, 1.0f});
  EXPECT_TRUE(early.pathPending());
  NavCrowd& crowd = MakeCrowd(BlockedRoom::Source());
  // The agent is taken in as the crowd is added, before a frame has run.
  EXPECT_EQ(early.crowd(), &crowd);
  Frames(30);
  EXPECT_EQ(crowd.activeAgentCount(), 1);
  EXPECT_TRUE(early.hasPath());

  early.gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(crowd.activeAgentCount(), 0);
  glm::vec3 left = early.transform().position();
  Frames(30);
  // Compared exactly: while hidden, the agent must not be moved at all, not even by settling onto
  // the floor.
  EXPECT_EQ(early.transform().position(), left);
  early.gameObject().SetActive(true);
  Frames(10 * 60);
  EXPECT_EQ(crowd.activeAgentCount(), 1);
  EXPECT_TRUE(Arrived(early));
}

TEST_F(NavMeshAgentTest, AgentsBeyondTheCrowdsCapacityWaitForAPlace) {
  GameObject& navigation = engine.scene().CreateObject("Navigation");
  NavCrowd& crowd =
      navigation.AddComponent<NavCrowd>(NavMesh::Build(BlockedRoom::Source()), /*capacity=*/2);
  NavMeshAgent& first = MakeAgent({1.0f, 0.0f, 1.0f});
  // Its reference is not kept, as this agent is only there to fill the second place.
  MakeAgent({1.0f, 0.0f, 2.0f});
  NavMeshAgent& third = MakeAgent({1.0f, 0.0f, 3.0f});
  third.SetDestination({9.0f, 0.0f, 3.0f});
  Frames(30);
  EXPECT_EQ(crowd.activeAgentCount(), 2);
  EXPECT_FALSE(third.isOnNavMesh());
  EXPECT_TRUE(third.pathPending());
  // Still exactly where it was put, since an agent without a place is not stepped.
  EXPECT_EQ(third.transform().position(), glm::vec3(1.0f, 0.0f, 3.0f));

  // Frees one of the two places. The waiting agent must take it and start on the destination it
  // was given earlier, without being told again.
  engine.scene().Destroy(&first.gameObject());
  Frames(30);
  EXPECT_TRUE(third.isOnNavMesh());
  EXPECT_FALSE(third.pathPending());
  EXPECT_GT(third.transform().position().x, 1.5f);
}

TEST_F(NavMeshAgentTest, WithoutAMeshAgentsStandWithTheirPathsPending) {
  NavCrowd& crowd = engine.scene().CreateObject("Navigation").AddComponent<NavCrowd>(nullptr);
  NavMeshAgent& agent = MakeAgent({1.0f, 0.0f, 1.0f});
  agent.SetDestination({5.0f, 0.0f, 1.0f});
  Frames(30);
  EXPECT_EQ(crowd.navMesh(), nullptr);
  EXPECT_EQ(crowd.activeAgentCount(), 0);
  EXPECT_TRUE(agent.pathPending());
  EXPECT_EQ(agent.transform().position(), glm::vec3(1.0f, 0.0f, 1.0f));
  // With no path to measure, this is the straight line from x = 1 to x = 5.
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 4.0f);
}

// Putting the object somewhere by hand puts the agent there (on the floor's nearest point).
TEST_F(NavMeshAgentTest, MovingTheObjectByHandWarpsTheAgent) {
  NavCrowd& crowd = MakeCrowd(BlockedRoom::Source());
  NavMeshAgent& agent = MakeAgent({1.0f, 0.0f, 1.0f});
  agent.stoppingDistance = 0.2f;
  agent.SetDestination({2.0f, 0.0f, 5.0f});
  Frames(10);
  agent.transform().SetPosition({8.0f, 0.0f, -3.0f});  // off the floor, in front of it
  Frames(1);
  glm::vec3 at = agent.transform().position();
  EXPECT_TRUE(crowd.navMesh()->Contains(at, 0.02f));
  EXPECT_NEAR(at.x, 8.0f, 0.15f);
  // The walkable area begins an agent's radius in from the front edge at z = 0, so that is the
  // nearest point to z = -3.
  EXPECT_NEAR(at.z, NAV_AGENT_RADIUS, 0.15f);
  // From x = 8 the way to (2, 5) leads round behind the block, so the agent needs a new path from
  // where it was put; the old one began on the other side.
  Frames(10 * 60);
  EXPECT_TRUE(Arrived(agent)) << "still going to its destination";
}

}  // namespace
}  // namespace liftload
