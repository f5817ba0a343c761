#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/bounds.h"

namespace liftload {

// The geometry of drawing an upright object as a picture: which of the kept pictures shows it
// from the side the camera sees it from, how that picture is taken, and where its square goes
// in the world. Pictures are kept for YAW_STEPS turns of the object relative to the line of
// sight and for elevations in steps of ELEVATION_STEP_DEGREES; within a step the object looks
// the same to a few pixels at the sizes pictures are used for.
class ImpostorView {
 public:
  static constexpr int YAW_STEPS = 24;
  static constexpr float ELEVATION_STEP_DEGREES = 7.5f;
  // An object tilted further than this from upright is drawn from its meshes.
  static constexpr float UPRIGHT_DEGREES = 6.0f;

  // Which picture shows the object: its turn relative to the line of sight and the elevation
  // of the line of sight, both in steps.
  struct Pose {
    int yaw = 0;        // 0..YAW_STEPS-1
    int elevation = 0;  // positive when the camera looks down on the object
    auto operator<=>(const Pose&) const = default;
  };

  // A picture's square around the object's centre, in world units along the picture's right
  // and up directions.
  struct Frame {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
  };

  // The pose of an object placed by objectToWorld whose box centre is at centre, seen from
  // eye; nothing when it tilts.
  static std::optional<Pose> PoseOf(const glm::mat4& objectToWorld, const glm::vec3& centre,
                                    const glm::vec3& eye);

  // A camera's turn looking along forward with the world's up (+Y) kept up: columns right, up,
  // forward (the view space of the scene's cameras).
  static glm::mat3 LookRotation(const glm::vec3& forward);
  // The direction a picture is taken along: towards azimuth (radians, 0 along +Z, turning to
  // +X), looking down by the pose's elevation.
  static glm::vec3 PictureDirection(const Pose& pose, float azimuth);
  // How the object is placed in its picture: turned so that, seen along PictureDirection, it
  // shows the pose's side; scaled as in the world; its own origin at the world's.
  static glm::mat4 PictureModel(const Pose& pose, float azimuth, const glm::vec3& scale);
  // The square that holds every corner of the object's box (in its own space, placed by model)
  // seen along direction, around the box's centre.
  static Frame FrameAround(const Bounds& objectBox, const glm::mat4& model,
                           const glm::vec3& direction);
  // The square that holds every point (placed in the world) seen along direction, around
  // centre: tighter than the box's, as a turned box's corners reach past the object.
  static Frame FrameAround(const std::vector<glm::vec3>& points, const glm::vec3& centre,
                           const glm::vec3& direction);

  // The azimuth of a direction (radians; 0 along +Z, turning to +X).
  static float Azimuth(const glm::vec3& direction);
};

}  // namespace liftload
