#include "platform/nav_crowd.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/nav_mesh_agent.h"
#include "platform/scene.h"

namespace liftload {

namespace {

// Moves of the object smaller than this are the crowd's own placement read back through the
// parent's transform; larger ones were made by hand and put the agent there.
constexpr float MOVED_BY_HAND = 1e-3f;
// Slower than this (units per second) an agent keeps its heading: the direction of a crawl
// near the goal is noise.
constexpr float TURN_MIN_SPEED = 0.05f;
constexpr float BRAKE_MIN_SPEED = 0.3f;  // units per second, the slowest a braking walker goes
// Corners of the path looked at for the remaining distance; past them it counts straight.
constexpr int DISTANCE_CORNERS = 32;

glm::vec3 ToVec(const float* v) {
  return {v[0], v[1], v[2]};
}

dtCrowdAgentParams MakeParams(const NavMeshAgent& agent) {
  dtCrowdAgentParams params{};
  params.radius = std::max(agent.radius, 0.01f);
  params.height = std::max(agent.height, 0.01f);
  params.maxAcceleration = std::max(agent.acceleration, 0.0f);
  params.maxSpeed = std::max(agent.speed, 0.0f);
  // Neighbours within this are kept apart; a wider range only costs time (a third of a crowd
  // update at 12 radii).
  params.collisionQueryRange = params.radius * 4.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.separationWeight = 2.0f;
  // People keep apart by separation and by the crowd pushing overlapping agents apart, not by
  // Detour's velocity-obstacle avoidance: that takes the mesh's edges for walls, although the
  // mesh already keeps an agent's radius from the real ones, so it crawls round corners,
  // never reaches a goal at an edge and jams in doorways.
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  return params;
}

// The heading (degrees about +Y, 0 along +Z, 90 along +X) of a direction in the floor's plane.
float HeadingOf(const glm::vec3& direction) {
  return glm::degrees(std::atan2(direction.x, direction.z));
}

// The smallest turn from one heading to another, in (-180, 180].
float TurnBetween(float from, float to) {
  float turn = std::fmod(to - from, 360.0f);
  if (turn > 180.0f) {
    turn -= 360.0f;
  } else if (turn <= -180.0f) {
    turn += 360.0f;
  }
  return turn;
}

void TurnTowards(Transform& transform, const glm::vec3& velocity, float maxDegrees) {
  if (glm::length(glm::vec2(velocity.x, velocity.z)) < TURN_MIN_SPEED) {
    return;
  }
  float heading = HeadingOf(transform.forward());
  float turn = std::clamp(TurnBetween(heading, HeadingOf(velocity)), -maxDegrees, maxDegrees);
  transform.SetRotation(glm::angleAxis(glm::radians(heading + turn), glm::vec3(0, 1, 0)));
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const {
  dtFreeCrowd(crowd);
}

NavCrowd::NavCrowd(std::unique_ptr<NavMesh> navMesh, int capacity)
    : mesh_(std::move(navMesh)), capacity_(std::max(capacity, 1)) {
  if (!mesh_) {
    return;
  }
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity_, NAV_CROWD_MAX_RADIUS, &mesh_->detourMesh())) {
    crowd_.reset();
    return;
  }
  // Without the walkable flag every polygon would be filtered out and no agent could stand.
  crowd_->getEditableFilter(0)->setIncludeFlags(NavMesh::WALKABLE_FLAG);
}

NavCrowd::~NavCrowd() = default;

int NavCrowd::activeAgentCount() const {
  if (!crowd_) {
    return 0;
  }
  int count = 0;
  for (int i = 0; i < crowd_->getAgentCount(); ++i) {
    if (crowd_->getAgent(i)->active) {
      ++count;
    }
  }
  return count;
}

void NavCrowd::Awake() {
  engine_ = Engine::Current();
  if (engine_ != nullptr) {
    hook_ = engine_->AddFrameHook(FrameHookStage::Navigation,
                                  [crowd = Ref<NavCrowd>(this)](float deltaTime) {
                                    if (crowd && crowd->enabled()) {
                                      crowd->Step(deltaTime);
                                    }
                                  });
  }
  // Agents made before the floor was ready join now.
  for (NavMeshAgent* agent : scene().FindObjectsOfType<NavMeshAgent>(true)) {
    if (!agent->crowd_) {
      Register(*agent);
    }
  }
}

void NavCrowd::OnDestroy() {
  if (engine_ != nullptr) {
    engine_->RemoveFrameHook(hook_);
    engine_ = nullptr;
  }
  for (Ref<NavMeshAgent>& agent : agents_) {
    if (agent) {
      Leave(*agent);
      agent->crowd_ = nullptr;
    }
  }
  agents_.clear();
}

void NavCrowd::Register(NavMeshAgent& agent) {
  agent.crowd_ = this;
  agents_.emplace_back(&agent);
}

void NavCrowd::Unregister(NavMeshAgent& agent) {
  Leave(agent);
  agent.crowd_ = nullptr;
  std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &agent; });
}

void NavCrowd::Step(float deltaTime) {
  if (!crowd_) {
    return;
  }
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& r) { return !r; });
  for (Ref<NavMeshAgent>& agent : agents_) {
    Prepare(*agent);
  }
  crowd_->update(deltaTime, nullptr);
  for (Ref<NavMeshAgent>& agent : agents_) {
    if (agent->crowdIndex_ >= 0) {
      Follow(*agent, deltaTime);
    }
  }
}

void NavCrowd::Prepare(NavMeshAgent& agent) {
  if (!agent.isActiveAndEnabled()) {
    Leave(agent);
    return;
  }
  if (agent.crowdIndex_ < 0) {
    if (!Join(agent)) {
      return;
    }
  } else if (glm::distance(agent.transform().position(), agent.placedAt_) > MOVED_BY_HAND) {
    Leave(agent);
    if (!Join(agent)) {
      return;
    }
  }
  PushSettings(agent);
  if (agent.requestPending_) {
    RequestMove(agent);
  }
  Brake(agent);
  ApplyVelocity(agent);
}

void NavCrowd::Brake(NavMeshAgent& agent) {
  // No faster than a speed it can still shed over the distance left, so that a walker stops at
  // the end of its way instead of running past it and turning back. A little speed is always
  // allowed, so that it does arrive.
  dtCrowdAgent* detour = crowd_->getEditableAgent(agent.crowdIndex_);
  float maxSpeed = std::max(agent.speed, 0.0f);
  if (agent.walking_ && agent.acceleration > 0.0f) {
    const glm::vec3 here = ToVec(detour->npos);
    const float left = glm::length(glm::vec2(agent.pathEnd_.x - here.x, agent.pathEnd_.z - here.z));
    const float braking = std::sqrt(2.0f * agent.acceleration * left);
    maxSpeed = std::min(maxSpeed, std::max(braking, BRAKE_MIN_SPEED));
  }
  detour->params.maxSpeed = maxSpeed;
}

bool NavCrowd::Join(NavMeshAgent& agent) {
  glm::vec3 position;
  if (mesh_->Snap(agent.transform().position(), position) == 0) {
    return false;
  }
  dtCrowdAgentParams params = MakeParams(agent);
  int index = crowd_->addAgent(&position.x, &params);
  if (index < 0) {
    return false;  // the crowd is full
  }
  agent.crowdIndex_ = index;
  agent.pushed_ = {agent.speed, agent.acceleration, agent.radius, agent.height};
  Place(agent, position);
  // Back on the floor after a move by hand or time away: on along the same way.
  if (agent.walking_) {
    agent.requestPending_ = true;
  }
  return true;
}

void NavCrowd::Leave(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && crowd_) {
    crowd_->removeAgent(agent.crowdIndex_);
  }
  agent.crowdIndex_ = -1;
  agent.velocity_ = glm::vec3(0.0f);
}

void NavCrowd::PushSettings(NavMeshAgent& agent) {
  NavMeshAgent::Pushed now{agent.speed, agent.acceleration, agent.radius, agent.height};
  if (now == agent.pushed_) {
    return;
  }
  dtCrowdAgentParams params = MakeParams(agent);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
  agent.pushed_ = now;
}

void NavCrowd::RequestMove(NavMeshAgent& agent) {
  agent.requestPending_ = false;
  glm::vec3 target;
  dtPolyRef ref = mesh_->Snap(agent.destination_, target);
  if (ref == 0 || !crowd_->requestMoveTarget(agent.crowdIndex_, ref, &target.x)) {
    agent.walking_ = false;
    agent.pathPending_ = false;
    return;
  }
  agent.pathEnd_ = target;
  agent.walking_ = true;
}

void NavCrowd::ApplyVelocity(NavMeshAgent& agent) {
  if (!agent.velocityOverridden_) {
    return;
  }
  agent.velocityOverridden_ = false;
  dtCrowdAgent* detour = crowd_->getEditableAgent(agent.crowdIndex_);
  const glm::vec3& v = agent.velocityOverride_;
  for (float* target : {detour->vel, detour->nvel, detour->dvel}) {
    target[0] = v.x;
    target[1] = v.y;
    target[2] = v.z;
  }
  agent.velocity_ = v;
}

void NavCrowd::Follow(NavMeshAgent& agent, float deltaTime) {
  const dtCrowdAgent* detour = crowd_->getAgent(agent.crowdIndex_);
  agent.velocity_ = ToVec(detour->vel);
  if (agent.walking_) {
    FollowPath(agent);
  }
  Place(agent, ToVec(crowd_->getAgent(agent.crowdIndex_)->npos));
  TurnTowards(agent.transform(), agent.velocity_, std::max(agent.angularSpeed, 0.0f) * deltaTime);
}

void NavCrowd::FollowPath(NavMeshAgent& agent) {
  const dtCrowdAgent* detour = crowd_->getAgent(agent.crowdIndex_);
  switch (detour->targetState) {
    case DT_CROWDAGENT_TARGET_VALID: {
      agent.pathPending_ = false;
      glm::vec3 end = ToVec(detour->corridor.getTarget());
      dtPolyRef last = detour->corridor.getLastPoly();
      agent.pathEnd_ = end;
      if (last != detour->targetRef) {
        // The destination is out of reach: the end of this path becomes the goal, so that
        // the crowd stops searching for the rest of the way.
        crowd_->requestMoveTarget(agent.crowdIndex_, last, &end.x);
      } else if (agent.stoppingDistance > 0.0f && PathLength(agent) <= agent.stoppingDistance) {
        Arrive(agent);
      }
      break;
    }
    case DT_CROWDAGENT_TARGET_FAILED:
    case DT_CROWDAGENT_TARGET_NONE:
      agent.pathPending_ = false;
      agent.walking_ = false;
      break;
    default:
      break;  // still looking for the way
  }
}

void NavCrowd::Arrive(NavMeshAgent& agent) {
  crowd_->resetMoveTarget(agent.crowdIndex_);
  agent.walking_ = false;
  agent.velocityOverride_ = glm::vec3(0.0f);
  agent.velocityOverridden_ = true;
  ApplyVelocity(agent);
}

void NavCrowd::Place(NavMeshAgent& agent, const glm::vec3& position) {
  Transform& transform = agent.transform();
  transform.SetPosition(position);
  agent.placedAt_ = transform.position();
}

float NavCrowd::RemainingDistance(const NavMeshAgent& agent) const {
  if (!agent.hasDestination_) {
    return 0.0f;
  }
  glm::vec3 position = agent.transform().position();
  if (agent.pathPending_ || agent.crowdIndex_ < 0 || !crowd_) {
    return glm::distance(position, agent.destination_);
  }
  if (!agent.walking_) {
    return glm::distance(position, agent.pathEnd_);
  }
  return PathLength(agent);
}

float NavCrowd::PathLength(const NavMeshAgent& agent) const {
  dtCrowdAgent* detour = crowd_->getEditableAgent(agent.crowdIndex_);
  std::array<glm::vec3, DISTANCE_CORNERS> corners;
  std::array<unsigned char, DISTANCE_CORNERS> flags{};
  std::array<dtPolyRef, DISTANCE_CORNERS> polys{};
  int count = detour->corridor.findCorners(&corners[0].x, flags.data(), polys.data(),
                                           DISTANCE_CORNERS, &mesh_->query(), &mesh_->filter());
  glm::vec3 from = ToVec(detour->npos);
  float length = 0.0f;
  for (int i = 0; i < count; ++i) {
    length += glm::distance(from, corners[static_cast<size_t>(i)]);
    from = corners[static_cast<size_t>(i)];
  }
  bool reachesEnd = count > 0 && (flags[static_cast<size_t>(count) - 1] & DT_STRAIGHTPATH_END);
  if (!reachesEnd) {
    length += glm::distance(from, ToVec(detour->corridor.getTarget()));
  }
  return length;
}

}  // namespace liftload
