#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "platform/ref.h"

namespace liftload {

class GameObject;
class Transform;

// Linear: constant speed. EaseOutExpo: fast start, long settle. Smooth: slow in and out
// (3t² - 2t³), the curve of doors and fades in animation clips.
enum class Ease { Linear, EaseOutExpo, Smooth };

// Eased progress for a linear progress t in [0, 1]; every curve gives exactly 0 at 0 and 1 at 1.
float EvaluateEase(Ease ease, float t);

// How a motion runs; the defaults are what the game uses most (0.5 s walks ease out).
struct TweenOptions {
  Ease ease = Ease::EaseOutExpo;
  float delay = 0.0f;                   // seconds before it starts; the start value is taken then
  bool orientToPath = false;            // a move turns the object to face where it is heading
  std::optional<glm::vec3> lookTarget;  // a move or scale keeps the object facing this point
  std::function<void()> onUpdate;       // after every step, the last one included
  std::function<void()> onComplete;     // once, after the last step
};

// One motion of one transform towards a target. Created by the TweenManager.
class Tween {
 public:
  enum class Property { Position, LocalPosition, Rotation, LocalRotation, Scale };

  Tween(Transform& target, Property property, const glm::vec3& to, float duration,
        TweenOptions options);

  // Advances by deltaTime; returns false when the tween has ended (completed or its object
  // was destroyed). Callbacks run from inside.
  bool Advance(float deltaTime);
  void Stop() { stopped_ = true; }
  bool stopped() const { return stopped_; }
  bool finished() const { return finished_; }
  GameObject* gameObject() const { return object_.get(); }

 private:
  void Begin(Transform& transform);
  void Apply(Transform& transform, float eased);
  void ApplyEnd(Transform& transform);
  void Face(Transform& transform, const glm::vec3& previousPosition);

  Ref<GameObject> object_;
  Property property_;
  glm::vec3 to_;
  glm::quat toRotation_;
  float duration_;
  TweenOptions options_;
  double elapsed_ = 0.0;
  bool begun_ = false;
  bool stopped_ = false;
  bool finished_ = false;
  glm::vec3 from_{0.0f};
  glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace liftload
