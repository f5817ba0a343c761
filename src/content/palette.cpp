/*
 * Supplies the accent list, the scene light and the colour arithmetic that go with the palette's
 * constants.
 */
#include "content/palette.h"

#include <algorithm>

namespace liftload {

const std::array<glm::vec4, 6>& Palette::ElevatorAccents() {
  static const std::array<glm::vec4, 6> accents = {CORAL, SKY, MINT, SUNFLOWER, LAVENDER, ROSE};
  return accents;
}

SceneLight Palette::Daylight() {
  SceneLight light;
  light.toLight = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));
  light.lightColor = {0.62f, 0.60f, 0.56f};
  light.skyColor = {0.52f, 0.55f, 0.62f};
  light.groundColor = {0.36f, 0.33f, 0.32f};
  return light;
}

// A channel of 0.6 becomes 0.3 at factor 0.5 and 0.7 at 1.25, a quarter of the way to white.
// Factors from 0 down give black, from 2 up white.
glm::vec4 Palette::Shade(const glm::vec4& color, float factor) {
  glm::vec3 rgb{color};
  if (factor <= 1.0f) {
    rgb *= std::max(factor, 0.0f);
  } else {
    // Lighter means closer to white, not brighter than white.
    rgb = glm::mix(rgb, glm::vec3(1.0f), std::min(factor - 1.0f, 1.0f));
  }
  return {rgb, color.a};
}

glm::vec4 Palette::WithAlpha(const glm::vec4& color, float alpha) {
  return {glm::vec3(color), alpha};
}

}  // namespace liftload
