/*
 * Turns stored local values into world values and back. The local fields are the only state: each
 * world getter recurses up the parent chain to the root, and each world setter takes the parent's
 * part out and stores what remains. The Euler functions go through quaternions.
 */
#include "platform/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"

namespace liftload {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p != nullptr ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
  // Translate * rotate * scale: a point is scaled first, then turned, then moved, so the position
  // is not affected by the object's own scale.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  const Transform* p = parent();
  return p != nullptr ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p != nullptr ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = parent();
  localPosition = p != nullptr ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p != nullptr ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = parent();
  // The parent's inverse goes on the left, so that rotation(), which multiplies the parent back on
  // the left, gives world again.
  localRotation = p != nullptr ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  // A product per axis that leaves rotations out, so under a turned child of an unevenly scaled
  // parent it differs from what the matrix does.
  return p != nullptr ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::eulerAngles() const {
  return EulerFromQuat(rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(QuatFromEuler(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& worldPoint) {
  glm::vec3 direction = worldPoint - position();
  // Normalizing a zero vector would give NaN; the limit is on the squared distance, so points
  // within 1e-6 units leave the rotation alone.
  if (glm::dot(direction, direction) < 1e-12f) {
    return;
  }
  SetRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)));
}

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  // Inverse of QuatFromEuler (Y * X * Z order).
  glm::mat3 m = glm::mat3_cast(q);
  float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  // Near a pitch of 90 degrees (from about 89.2) yaw and roll turn about the same axis, so roll is
  // set to 0 and yaw takes both: (90, 30, 10) comes back as (90, 20, 0).
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Negative angles move up a turn, so a pitch of -30 reads as 330.
    if (degrees[i] < 0.0f) {
      degrees[i] += 360.0f;
    }
  }
  return degrees;
}

}  // namespace liftload
