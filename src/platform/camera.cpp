/*
 * Converts between world space and screen pixels, for perspective and orthographic views. The
 * projection, the lens and the way back from the screen all take their view height from
 * Elongation, so what is drawn, measured and picked agrees. topInset is applied in
 * ProjectionMatrix and undone in ScreenToWorldPoint; a change to one needs the other. Nothing is
 * cached, so each call uses the current transform and screen size.
 */
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace liftload {

namespace {
constexpr glm::vec2 kDefaultScreen{1080.0f, 1920.0f};
}  // namespace

Camera* Camera::main() {
  Scene* scene = Scene::Current();
  if (scene == nullptr) {
    return nullptr;
  }
  // A disabled or inactive tagged camera is passed over, and the search goes on to the next.
  for (GameObject* object : scene->FindGameObjectsWithTag("MainCamera")) {
    Camera* camera = object->GetComponent<Camera>();
    if (camera != nullptr && camera->isActiveAndEnabled()) {
      return camera;
    }
  }
  return nullptr;
}

glm::vec2 Camera::screenSize() const {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    return kDefaultScreen;
  }
  glm::vec2 size = engine->screenSize();
  // A zero height would otherwise reach the division in aspect().
  return size.x > 0.0f && size.y > 0.0f ? size : kDefaultScreen;
}

float Camera::aspect() const {
  glm::vec2 size = screenSize();
  return size.x / size.y;
}

float Camera::Elongation() const {
  const float screenAspect = aspect();
  // With a framingAspect of 0.5625, a screen of aspect 0.45 gives 1.25.
  return framingAspect > screenAspect ? framingAspect / screenAspect : 1.0f;
}

float Camera::VerticalView() const {
  const float elongation = Elongation();
  if (elongation == 1.0f) {
    return glm::radians(fieldOfView);
  }
  // View height grows with the tangent of the half angle, not with the angle: 60 degrees at
  // elongation 1.25 becomes about 71.6, not 75.
  return 2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * elongation);
}

CameraLens Camera::Lens() const {
  if (orthographic) {
    return {0.0f, nearClipPlane, orthographicSize * Elongation()};
  }
  return {std::tan(glm::radians(fieldOfView) * 0.5f) * Elongation(), nearClipPlane, 0.0f};
}

float Camera::ScreenHeightFraction(float height, float depth) const {
  return Lens().ScreenHeightFraction(height, depth);
}

glm::mat4 Camera::ViewMatrix() const {
  // Position and rotation only: a scaled camera object does not stretch the view.
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), transform().position()) *
                            glm::mat4_cast(transform().rotation());
  return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float a = aspect();
  const CameraLens lens = Lens();
  const float halfHeight = lens.orthographicHalfHeight;
  // On a screen taller than framingAspect the elongation cancels the aspect in the width: an
  // orthographicSize of 5 framed at 0.5625 keeps a half width of 2.8125.
  glm::mat4 projection =
      orthographic ? glm::orthoLH_NO(-halfHeight * a, halfHeight * a, -halfHeight, halfHeight,
                                     nearClipPlane, farClipPlane)
                   : glm::perspectiveLH_NO(VerticalView(), a, nearClipPlane, farClipPlane);
  if (topInset == 0.0f) {
    return projection;
  }
  // Down by the inset is 2 x inset in normalised device y. Applied in clip space (scaled by w),
  // it holds at every depth.
  return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -2.0f * topInset, 0.0f)) * projection;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = ProjectionMatrix() * view;
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  glm::vec2 size = screenSize();
  // z is the view depth, not the clip depth, so the result can go straight into
  // ScreenToWorldPoint. In perspective, a point behind the camera has a negative z and mirrored x
  // and y.
  return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  glm::vec2 size = screenSize();
  // With topInset 0.1 on a 1920-pixel height, the picture's centre sits at y 1152, and 1 - 1.2 +
  // 0.2 brings it back to 0.
  glm::vec2 ndc{screen.x / size.x * 2.0f - 1.0f, 1.0f - screen.y / size.y * 2.0f + 2.0f * topInset};
  const CameraLens lens = Lens();
  float halfHeight =
      orthographic ? lens.orthographicHalfHeight : lens.tanHalfFieldOfView * screen.z;
  glm::vec3 view{ndc.x * halfHeight * aspect(), ndc.y * halfHeight, screen.z};
  return transform().position() + transform().rotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // Two depths on the same pixel give the direction in both modes: parallel to forward when
  // orthographic, spreading from the camera in perspective.
  glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
  glm::vec3 fartherPoint = ScreenToWorldPoint({screen, nearClipPlane + 1.0f});
  return {nearPoint, glm::normalize(fartherPoint - nearPoint)};
}

}  // namespace liftload
