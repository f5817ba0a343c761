#include "content/figure_proportions.h"

#include <array>
#include <cmath>

namespace liftload {

namespace {

constexpr std::array<FigureProportions::Build, FigureProportions::WEIGHT_CLASSES> BUILDS = {{
    {0.20f, 0.22f, 0.250f, 0.18f, 0.180f, 0.045f, 0.055f, 0.00f},  // 20-40 kg: children
    {0.28f, 0.27f, 0.265f, 0.19f, 0.190f, 0.048f, 0.058f, 0.00f},  // 40-50: teenagers
    {0.32f, 0.29f, 0.300f, 0.21f, 0.195f, 0.050f, 0.062f, 0.00f},  // 50-60
    {0.32f, 0.30f, 0.325f, 0.23f, 0.200f, 0.054f, 0.068f, 0.02f},  // 60-70
    {0.31f, 0.31f, 0.350f, 0.26f, 0.200f, 0.058f, 0.074f, 0.04f},  // 70-80
    {0.30f, 0.32f, 0.380f, 0.30f, 0.205f, 0.064f, 0.082f, 0.06f},  // 80-100
    {0.29f, 0.33f, 0.410f, 0.34f, 0.210f, 0.069f, 0.090f, 0.08f},  // 100-120
    {0.28f, 0.34f, 0.440f, 0.38f, 0.215f, 0.074f, 0.098f, 0.10f},  // 120-150
}};

}  // namespace

FigureProportions::FigureProportions(const Build& b)
    : build(b),
      hipY(b.legHeight),
      shoulderY(b.legHeight + b.torsoHeight),
      headR(b.headRadius),
      headY(b.legHeight + b.torsoHeight + b.headRadius * 0.85f),
      halfW(b.torsoWidth * 0.5f),
      halfD(b.torsoDepth * 0.5f),
      front(b.torsoDepth * 0.5f + b.belly),
      armX(b.torsoWidth * 0.5f + b.armRadius * 0.6f),
      legX(std::max(b.legRadius * 1.1f, b.torsoWidth * 0.22f)) {}

std::optional<ModelMesh::Octagon> FigureProportions::TorsoSection(float y) const {
  // The torso as the body builds it: a box a little taller than the torso, bevelled by
  // TorsoBevel on every edge. Within a bevel's height of its top or bottom every side comes in
  // by as much as y goes into the bevel.
  const float centre = hipY + build.torsoHeight * 0.5f;
  const float halfHeight = (build.torsoHeight + 0.02f) * 0.5f;
  const float bevel = std::min(TorsoBevel(), halfHeight);
  const float beyond = std::abs(y - centre) - halfHeight;
  if (beyond > 0.0f) {
    return std::nullopt;
  }
  const float inset = std::max(0.0f, beyond + bevel);
  return ModelMesh::Octagon{
      {0.0f, 0.0f}, glm::vec2(halfW, halfD) - glm::vec2(inset), bevel - inset};
}

std::optional<ModelMesh::Octagon> FigureProportions::BellySection(float y) const {
  if (build.belly <= 0.0f) {
    return std::nullopt;
  }
  const glm::vec3 centre = BellyCentre();
  const glm::vec3 radii = BellyRadii();
  const float across = (y - centre.y) / radii.y;
  if (std::abs(across) >= 1.0f) {
    return std::nullopt;
  }
  const glm::vec2 half = glm::vec2(radii.x, radii.z) * std::sqrt(1.0f - across * across);
  // An octagon whose cut corners touch the ellipse: for a circle the cut takes 2 - sqrt 2 of
  // the radius; the longer half gets the rest of the way by its own sides.
  const float chamfer = (half.x + half.y) - std::sqrt(half.x * half.x + half.y * half.y);
  return ModelMesh::Octagon{{0.0f, centre.z}, half, chamfer};
}

FigureProportions FigureProportions::OfClass(int weightClass) {
  return FigureProportions(BUILDS.at(static_cast<std::size_t>(weightClass)));
}

}  // namespace liftload
