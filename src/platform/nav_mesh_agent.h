#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/nav_defaults.h"
#include "platform/ref.h"

namespace liftload {

class NavCrowd;

// Walks its object over the navigation mesh towards a destination, as one agent of the scene's
// NavCrowd: the crowd steers every agent once a frame (after tweens), keeps them on the floor
// and out of each other's way, places the object at the agent's position and turns it towards
// where it walks at angularSpeed. The object's position is the agent's; moving the object by
// hand puts the agent there (onto the nearest point of the mesh).
//
// The settings may change at any time and count from the next frame.
class NavMeshAgent : public Component {
 public:
  float speed = NAV_AGENT_SPEED;                         // units per second
  float acceleration = NAV_AGENT_ACCELERATION;           // units per second per second
  float angularSpeed = NAV_AGENT_ANGULAR_SPEED;          // degrees per second
  float stoppingDistance = NAV_AGENT_STOPPING_DISTANCE;  // units: it stops this short of the goal
  float radius = NAV_AGENT_RADIUS;                       // units
  float height = NAV_AGENT_HEIGHT;                       // units

  // Sends the agent towards a point. Off the mesh, or out of reach, it goes to the reachable
  // point nearest it. Its path is pending until the next crowd update has found one.
  void SetDestination(const glm::vec3& destination);
  // The point last given to SetDestination.
  glm::vec3 destination() const { return destination_; }
  // True from SetDestination until the agent has its first path there.
  bool pathPending() const { return pathPending_; }
  // Whether it is walking a path (not yet within its stopping distance).
  bool hasPath() const;
  // Along the path to its end (the reachable point nearest the destination); 0 without a
  // destination. While the path is pending: the straight distance to the destination.
  float remainingDistance() const;

  // World units per second, as it moved in the last crowd update.
  glm::vec3 velocity() const { return velocity_; }
  // Sets the agent's current velocity; it then steers on from there, as limited by its
  // acceleration. Zero halts it on the spot (it sets off again along its path, if it has one).
  void SetVelocity(const glm::vec3& velocity);

  // Whether it stands on the mesh as a member of a crowd.
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  NavCrowd* crowd() const { return crowd_.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class NavCrowd;

  // What the crowd last got from the settings, to tell it of changes.
  struct Pushed {
    float speed = -1.0f;
    float acceleration = -1.0f;
    float radius = -1.0f;
    float height = -1.0f;
    bool operator==(const Pushed&) const = default;
  };

  Ref<NavCrowd> crowd_;
  int crowdIndex_ = -1;
  Pushed pushed_;
  glm::vec3 destination_{0.0f};
  glm::vec3 pathEnd_{0.0f};  // the reachable point the path ends at
  glm::vec3 velocity_{0.0f};
  glm::vec3 placedAt_{0.0f};  // where the crowd last put the object
  glm::vec3 velocityOverride_{0.0f};
  bool hasDestination_ = false;
  bool requestPending_ = false;  // SetDestination not yet passed on to the crowd
  bool pathPending_ = false;
  bool walking_ = false;  // the crowd is steering it along a path
  bool velocityOverridden_ = false;
};

}  // namespace liftload
