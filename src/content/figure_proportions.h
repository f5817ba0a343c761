#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <optional>

#include "content/model_mesh.h"

namespace liftload {

// The shape of the people of one weight class in world units: feet at y = 0, face towards +Z
// while the parts are put together. Heads are big (a third of the height) so that people read
// well from the high camera; the heavier classes get wider, deeper and rounder, not taller.
// Holds the class's measures and the points the parts hang from.
class FigureProportions {
 public:
  static constexpr int WEIGHT_CLASSES = 8;

  // The measures of a class.
  struct Build {
    float legHeight;
    float torsoHeight;
    float torsoWidth;
    float torsoDepth;
    float headRadius;
    float armRadius;
    float legRadius;
    float belly;  // how far the belly bulges in front of the chest
  };

  explicit FigureProportions(const Build& b);
  // The figure of weight class 0 (20-40 kg, children) to 7 (120-150 kg).
  static FigureProportions OfClass(int weightClass);

  // The bevel of the torso's vertical edges: what is worn round the torso follows it.
  float TorsoBevel() const { return std::min(build.torsoWidth, build.torsoDepth) * 0.32f; }
  // The torso's cut at height y (its bevelled box narrows towards the shoulders and the hips);
  // none above or below it.
  std::optional<ModelMesh::Octagon> TorsoSection(float y) const;
  // The belly's cut at height y, an ellipse, as the octagon that rings it; none where there is
  // no belly.
  std::optional<ModelMesh::Octagon> BellySection(float y) const;
  // The belly of the heavier classes: an ellipsoid in front of the torso (none when belly is 0).
  glm::vec3 BellyCentre() const {
    return {0.0f, hipY + build.torsoHeight * 0.42f, build.belly * 0.3f};
  }
  glm::vec3 BellyRadii() const {
    return {halfW * 0.94f, build.torsoHeight * 0.45f, halfD + build.belly * 0.7f};
  }

  Build build;
  float hipY;
  float shoulderY;
  float headR;
  float headY;
  float halfW;
  float halfD;
  float front;  // z of the chest or belly front
  float armX;
  float legX;
};

}  // namespace liftload
