#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace liftload {

class GameObject;

// Position, rotation and scale of an object relative to its parent. World values are computed
// through the parent chain on demand; scenes here are small, so nothing is cached.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 lossyScale() const;

  glm::vec3 eulerAngles() const;  // degrees, world
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  // Turns the object so that its forward axis points at a world point (up stays +Y).
  void LookAt(const glm::vec3& worldPoint);

 private:
  GameObject& owner_;
};

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as the scene
// set-up writes them.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

}  // namespace liftload
