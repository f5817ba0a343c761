#pragma once

#include <glm/glm.hpp>

#include "platform/camera_lens.h"
#include "platform/component.h"
#include "platform/ray.h"
#include "platform/screen_shape.h"

namespace liftload {

// Looks along its object's +Z with +Y up. Screen points are pixels with the origin at the
// top-left corner, y down, as pointer events are; the screen size comes from the engine's
// device (1080 x 1920 when no engine runs, as in small unit tests).
//
// Matrices for a renderer: ViewMatrix maps world to a left-handed view space looking down +Z;
// ProjectionMatrix maps that to OpenGL clip space (depth -1 at near, +1 at far).
class Camera : public Component {
 public:
  // Vertical, degrees, on a screen of framingAspect (width / height) or wider. A taller screen
  // sees more above and below at the same width, as if the view were this one on a screen of
  // framingAspect with room added at the top and the foot. 0: the vertical view holds.
  float fieldOfView = 60.0f;
  float framingAspect = ScreenShape::FRAMING_ASPECT;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units, when orthographic
                                  // (on a screen of framingAspect or wider, as fieldOfView)
  int depth = 0;                  // cameras render in increasing depth
  bool clearColor = true;         // false: draw over what earlier cameras drew (UI camera)
  glm::vec4 backgroundColor{0.55f, 0.75f, 0.9f, 1.0f};
  // The share of the screen's height at the top that the picture keeps clear of (a banner, a
  // phone's notch), 0 to 1: the picture moves down by it, at the same size, and as much of its
  // foot goes past the screen's.
  float topInset = 0.0f;

  // The enabled camera on the active object tagged "MainCamera", or nullptr.
  static Camera* main();

  glm::vec2 screenSize() const;
  float aspect() const;  // width / height of the screen
  // How many times the framed view's height this screen's view is: 1 unless the screen is
  // taller than framingAspect.
  float Elongation() const;
  // The vertical view on this screen, radians: fieldOfView, widened on a taller screen.
  float VerticalView() const;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  // (x px, y px from the top, depth along the camera's forward axis in world units).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // How much of the screen's height an upright thing this tall fills at this distance along
  // the camera's forward axis.
  float ScreenHeightFraction(float height, float depth) const;
  // What of the projection ScreenHeightFraction reads, for a renderer that has no camera.
  CameraLens Lens() const;
  // The world point at screen (x, y) and depth z along the forward axis; inverse of the above.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // A ray from the near plane through the screen point, unit direction.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace liftload
