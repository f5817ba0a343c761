/*
 * Records what is asked of the agent; the crowd picks the requests up at its next step, so nothing
 * moves here.
 */
#include "platform/nav_mesh_agent.h"

#include "platform/game_object.h"
#include "platform/nav_crowd.h"
#include "platform/scene.h"

namespace liftload {

void NavMeshAgent::SetDestination(const glm::vec3& destination) {
  destination_ = destination;
  hasDestination_ = true;
  requestPending_ = true;
  pathPending_ = true;
}

bool NavMeshAgent::hasPath() const {
  return walking_ && !pathPending_;
}

float NavMeshAgent::remainingDistance() const {
  if (NavCrowd* navCrowd = crowd_.get()) {
    return navCrowd->RemainingDistance(*this);
  }
  return hasDestination_ ? glm::distance(transform().position(), destination_) : 0.0f;
}

void NavMeshAgent::SetVelocity(const glm::vec3& velocity) {
  velocityOverride_ = velocity;
  velocityOverridden_ = true;
  // Set here too, so that velocity() answers with it before the crowd's next step.
  velocity_ = velocity;
}

void NavMeshAgent::Awake() {
  // With no crowd in the scene yet the agent waits: NavCrowd::Awake registers those without one.
  if (NavCrowd* navCrowd = scene().FindObjectOfType<NavCrowd>(true)) {
    navCrowd->Register(*this);
  }
}

void NavMeshAgent::OnDestroy() {
  if (NavCrowd* navCrowd = crowd_.get()) {
    navCrowd->Unregister(*this);
  }
}

}  // namespace liftload
