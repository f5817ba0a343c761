#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/nav_defaults.h"
#include "platform/nav_mesh.h"
#include "platform/ref.h"

class dtCrowd;

namespace liftload {

class Engine;
class NavMeshAgent;

// The scene's walkers: owns the navigation mesh and Detour's crowd on it, and moves every
// NavMeshAgent of the scene once a frame, at the engine's navigation step (after tweens,
// before animators). Put one on an object of its own when the floor is built; agents added
// before or after it join it. An agent leaves the crowd the moment its object is destroyed or
// stops being active, and joins again when it is active once more.
//
// The crowd holds at most `capacity` agents (NAV_CROWD_CAPACITY unless told otherwise); agents
// beyond it stand still until a place frees up. Without a mesh (a floor that gave none) agents
// never move and their paths stay pending. Walkers keep apart by separation within four radii
// and by being pushed apart where they overlap; they do not plan round each other.
class NavCrowd : public Component {
 public:
  explicit NavCrowd(std::unique_ptr<NavMesh> navMesh, int capacity = NAV_CROWD_CAPACITY);
  ~NavCrowd() override;

  const NavMesh* navMesh() const { return mesh_.get(); }
  int capacity() const { return capacity_; }
  // Agents walking in the crowd now.
  int activeAgentCount() const;

  // One step of every agent: joins and leaves, new destinations and settings, Detour's update,
  // then every object placed at its agent and turned. The engine calls it once a frame.
  void Step(float deltaTime);

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class NavMeshAgent;

  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Prepare(NavMeshAgent& agent);
  bool Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  void Brake(NavMeshAgent& agent);
  void PushSettings(NavMeshAgent& agent);
  void RequestMove(NavMeshAgent& agent);
  void ApplyVelocity(NavMeshAgent& agent);
  void Follow(NavMeshAgent& agent, float deltaTime);
  void FollowPath(NavMeshAgent& agent);
  void Arrive(NavMeshAgent& agent);
  void Place(NavMeshAgent& agent, const glm::vec3& position);
  float RemainingDistance(const NavMeshAgent& agent) const;
  float PathLength(const NavMeshAgent& agent) const;

  std::unique_ptr<NavMesh> mesh_;  // before the crowd, which walks on it
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  int capacity_;
  std::vector<Ref<NavMeshAgent>> agents_;
  Engine* engine_ = nullptr;  // the engine whose frames step the crowd, while it is awake
  int hook_ = 0;
};

}  // namespace liftload
