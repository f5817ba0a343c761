#pragma once

#include <glm/glm.hpp>

namespace liftload {

// The light of a scene: one directional light with a sky/ground ambient. The scene's set-up
// picks it; a scene that does not is lit by a soft daylight from above and behind the viewer.
struct SceneLight {
  glm::vec3 toLight = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));  // towards the light
  glm::vec3 lightColor{0.62f, 0.60f, 0.56f};
  glm::vec3 skyColor{0.52f, 0.55f, 0.62f};
  glm::vec3 groundColor{0.36f, 0.33f, 0.32f};

  friend bool operator==(const SceneLight&, const SceneLight&) = default;
};

}  // namespace liftload
