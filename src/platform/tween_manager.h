#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween.h"

namespace liftload {

class GameObject;
class Transform;

// A running tween as its starter sees it.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}
  void Stop();
  bool IsRunning() const;

 private:
  std::weak_ptr<Tween> tween_;
};

// Runs every motion of the scene once per frame, after sequences. A tween created during a
// frame makes its first step in the next frame, so a 0.5 s move ends exactly 0.5 s of engine
// time after it was asked for. Tweens of destroyed objects vanish without callbacks; those of
// hidden objects keep running. Several tweens may drive one object; the later one applies last.
class TweenManager {
 public:
  // The current engine's manager, or nullptr without an engine.
  static TweenManager* Current();

  TweenHandle MoveTo(Transform& transform, const glm::vec3& worldTarget, float time,
                     TweenOptions options = {});
  TweenHandle LocalMoveTo(Transform& transform, const glm::vec3& localTarget, float time,
                          TweenOptions options = {});
  // Targets are Euler angles in degrees; the turn takes the shortest way.
  TweenHandle RotateTo(Transform& transform, const glm::vec3& worldEuler, float time,
                       TweenOptions options = {});
  TweenHandle LocalRotateTo(Transform& transform, const glm::vec3& localEuler, float time,
                            TweenOptions options = {});
  TweenHandle ScaleTo(Transform& transform, const glm::vec3& localScale, float time,
                      TweenOptions options = {});

  // Ends every tween of the object (not of its children) without their callbacks.
  void StopTweens(GameObject& object);
  bool HasTweens(const GameObject& object) const;

  // Called first thing in a frame; tweens created from here on step from the next frame.
  void BeginFrame(std::int64_t frame) { frame_ = frame; }
  void Update(float deltaTime);
  int activeCount() const;

 private:
  TweenHandle Add(Transform& transform, Tween::Property property, const glm::vec3& to, float time,
                  TweenOptions options);

  struct Running {
    std::shared_ptr<Tween> tween;
    std::int64_t createdFrame;
  };
  std::vector<Running> tweens_;
  std::int64_t frame_ = 0;
};

}  // namespace liftload
