/*
 * Reduces the view of an upright object to whole steps of yaw and elevation, and turns such a pose
 * back into a direction, a placing and an extent for its picture. PoseOf measures yaw as the
 * object's azimuth minus the sight's, so PictureDirection and PictureModel must be given the same
 * azimuth to show that side. FrameAround measures along the axes of LookRotation. No state is kept
 * between calls.
 */
#include "backends/gl/impostor_view.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace liftload {

namespace {

constexpr glm::vec3 WORLD_UP{0.0f, 1.0f, 0.0f};

float YawStepRadians() {
  return glm::two_pi<float>() / static_cast<float>(ImpostorView::YAW_STEPS);
}

}  // namespace

std::optional<ImpostorView::Pose> ImpostorView::PoseOf(const glm::mat4& objectToWorld,
                                                       const glm::vec3& centre,
                                                       const glm::vec3& eye) {
  glm::vec3 up = glm::vec3(objectToWorld[1]);
  glm::vec3 forward = glm::vec3(objectToWorld[2]);
  glm::vec3 sight = centre - eye;
  // Zero lengths are ruled out before normalising, which would give NaN, and NaN would pass the
  // tilt comparison.
  if (glm::length(up) <= 0.0f || glm::length(sight) <= 0.0f ||
      glm::dot(glm::normalize(up), WORLD_UP) < std::cos(glm::radians(UPRIGHT_DEGREES))) {
    return std::nullopt;
  }
  sight = glm::normalize(sight);
  float turn = Azimuth(forward) - Azimuth(sight);
  int yaw = static_cast<int>(std::lround(turn / YawStepRadians()));
  // Wraps negative turns and full circles alike: -20 degrees is step -1 and becomes 23, while 24
  // becomes 0.
  yaw = ((yaw % YAW_STEPS) + YAW_STEPS) % YAW_STEPS;
  float elevation = glm::degrees(std::asin(glm::clamp(-sight.y, -1.0f, 1.0f)));
  return Pose{yaw, static_cast<int>(std::lround(elevation / ELEVATION_STEP_DEGREES))};
}

glm::mat3 ImpostorView::LookRotation(const glm::vec3& forward) {
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 right = glm::cross(WORLD_UP, f);
  // Straight up or down the world's up gives no right: any right across the sight will do.
  right = glm::length(right) > 1e-5f ? glm::normalize(right) : glm::vec3(1.0f, 0.0f, 0.0f);
  return {right, glm::cross(f, right), f};
}

glm::vec3 ImpostorView::PictureDirection(const Pose& pose, float azimuth) {
  // Step 12 would be 90 degrees; stopping at 89 leaves a horizontal part, so LookRotation can
  // still derive its right from the azimuth.
  float elevation = glm::radians(
      glm::clamp(static_cast<float>(pose.elevation) * ELEVATION_STEP_DEGREES, -89.0f, 89.0f));
  return {std::sin(azimuth) * std::cos(elevation), -std::sin(elevation),
          std::cos(azimuth) * std::cos(elevation)};
}

glm::mat4 ImpostorView::PictureModel(const Pose& pose, float azimuth, const glm::vec3& scale) {
  float turn = azimuth + static_cast<float>(pose.yaw) * YawStepRadians();
  // Scale applies first, along the object's own axes, then the turn.
  return glm::scale(glm::rotate(glm::mat4(1.0f), turn, WORLD_UP), scale);
}

ImpostorView::Frame ImpostorView::FrameAround(const Bounds& objectBox, const glm::mat4& model,
                                              const glm::vec3& direction) {
  std::vector<glm::vec3> corners;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of corner picks the side on one axis: 5 gives +x, -y, +z.
    glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    corners.push_back(
        glm::vec3(model * glm::vec4(objectBox.center + sign * objectBox.extents, 1.0f)));
  }
  return FrameAround(corners, glm::vec3(model * glm::vec4(objectBox.center, 1.0f)), direction);
}

ImpostorView::Frame ImpostorView::FrameAround(const std::vector<glm::vec3>& points,
                                              const glm::vec3& centre, const glm::vec3& direction) {
  glm::mat3 look = LookRotation(direction);
  // Starts inside out so that the first point sets both ends; with no points it stays so, min
  // above max.
  Frame frame{glm::vec2(1e30f), glm::vec2(-1e30f)};
  for (const glm::vec3& point : points) {
    glm::vec2 across{glm::dot(point - centre, look[0]), glm::dot(point - centre, look[1])};
    frame.min = glm::min(frame.min, across);
    frame.max = glm::max(frame.max, across);
  }
  return frame;
}

float ImpostorView::Azimuth(const glm::vec3& direction) {
  return std::atan2(direction.x, direction.z);
}

}  // namespace liftload
