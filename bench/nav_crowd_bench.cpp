// The building's walkers on Detour: one crowd update with 120 people walking over the
// building's floor (lobby, aisle and the six elevator doors, about 13 x 17 units), and the
// time to build the navigation mesh from the building's walkable floors at start.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "backends/headless/headless_device.h"
#include "content/building.h"
#include "platform/engine.h"
#include "platform/nav_crowd.h"
#include "platform/nav_mesh.h"
#include "platform/nav_mesh_agent.h"

namespace liftload {
namespace {

constexpr int WALKERS = 120;
constexpr float STEP = 1.0f / 60.0f;
constexpr int FRAMES_PER_LEG = 150;  // every walker gets a new destination every 2.5 s

// Where people go in the building: the doors and entrances, the queue in the aisle and the
// waiting area of the lobby.
std::vector<glm::vec3> Destinations() {
  std::vector<glm::vec3> points(Building::ELEVATOR_POINTS.begin(), Building::ELEVATOR_POINTS.end());
  points.insert(points.end(), Building::ENTRANCE_POINTS.begin(), Building::ENTRANCE_POINTS.end());
  for (float z = 0.5f; z < 11.0f; z += 1.5f) {
    points.emplace_back(-0.6f, 0.0f, z);
    points.emplace_back(0.6f, 0.0f, z);
  }
  for (float x = -5.0f; x <= 5.0f; x += 2.5f) {
    points.emplace_back(x, 0.0f, -1.5f);
    points.emplace_back(x, 0.0f, -3.5f);
  }
  return points;
}

void SendAll(const std::vector<NavMeshAgent*>& agents, const std::vector<glm::vec3>& points,
             int leg) {
  for (size_t i = 0; i < agents.size(); ++i) {
    agents[i]->SetDestination(points[(i * 7 + static_cast<size_t>(leg) * 5) % points.size()]);
  }
}

void BM_CrowdUpdate120Walkers(benchmark::State& state) {
  HeadlessDevice device;
  Engine engine(device);
  Building::Built building = Building::Build(engine.scene());
  NavCrowd& crowd = *building.navigation;
  const std::vector<glm::vec3> points = Destinations();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < WALKERS; ++i) {
    GameObject& walker = engine.scene().CreateObject("Walker");
    // Spread over the lobby and the aisle to start with.
    float x = -4.0f + static_cast<float>(i % 10) * 0.9f;
    float z = -4.5f + static_cast<float>(i / 10) * 1.3f;
    walker.transform().localPosition = {x, 0.0f, z};
    agents.push_back(&walker.AddComponent<NavMeshAgent>());
  }
  int frame = 0;
  int leg = 0;
  SendAll(agents, points, leg);
  // A few legs first, so that the timed frames are of people walking among each other rather
  // than of the tidy start.
  for (; frame < 3 * FRAMES_PER_LEG; ++frame) {
    if (frame % FRAMES_PER_LEG == 0) {
      SendAll(agents, points, ++leg);
    }
    crowd.Step(STEP);
  }
  for (auto _ : state) {
    if (++frame % FRAMES_PER_LEG == 0) {
      SendAll(agents, points, ++leg);
    }
    crowd.Step(STEP);
  }
  int walking = 0;
  for (const NavMeshAgent* agent : agents) {
    walking += glm::length(agent->velocity()) > 0.1f ? 1 : 0;
  }
  state.counters["agents"] = crowd.activeAgentCount();
  state.counters["walking_at_end"] = walking;
  state.counters["polygons"] = crowd.navMesh()->polygonCount();
}
BENCHMARK(BM_CrowdUpdate120Walkers)->Unit(benchmark::kMicrosecond);

void BM_BuildBuildingNavMesh(benchmark::State& state) {
  HeadlessDevice device;
  Engine engine(device);
  Building::Built building = Building::Build(engine.scene());
  int polygons = 0;
  for (auto _ : state) {
    std::unique_ptr<NavMesh> mesh =
        NavMesh::Build(NavMeshSource::FromFloors(building.walkableFloors));
    polygons = mesh->polygonCount();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildBuildingNavMesh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace liftload
