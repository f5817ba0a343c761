#include "content/character_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "content/character_model_catalogue.h"
#include "content/figure_proportions.h"
#include "content/model_mesh.h"

namespace liftload {
namespace {

// How far what is worn on the torso may stand off it, world units: a stripe, a strap, a coat's
// front over the belly. (A band with square corners round the bevelled torso of the heaviest
// class stood 0.07 off it: bars at chest height on its silhouette.)
constexpr float WORN_GAP = 0.05f;

// How far a point lies outside an octagon cut at its height (0 inside).
float Outside(const ModelMesh::Octagon& o, const glm::vec3& p) {
  const glm::vec2 d = glm::abs(glm::vec2(p.x, p.z) - o.centre);
  const glm::vec2 beyond = glm::max(d - o.half, glm::vec2(0.0f));
  const float corner = (d.x + d.y - (o.half.x + o.half.y - o.chamfer)) / std::sqrt(2.0f);
  return std::max({beyond.x, beyond.y, corner, 0.0f});
}

// How far a point at torso height lies outside the torso and the belly.
float OutsideTheTorso(const FigureProportions& f, const glm::vec3& p) {
  float outside = 1e9f;
  for (const auto& section : {f.TorsoSection(p.y), f.BellySection(p.y)}) {
    if (section) {
      outside = std::min(outside, Outside(*section, p));
    }
  }
  return outside;
}

// Every feature part worn at torso height (where its sides stand upright) lies within
// WORN_GAP of the torso's bevelled box or the belly, in every model; only what a model holds,
// carries or wears flared (marked so by its builder) stands further off.
TEST(CharacterFeatures, WhatIsWornOnTheTorsoHugsIt) {
  const auto& catalogue = CharacterModelCatalogue::Models();
  for (int c = 0; c < FigureProportions::WEIGHT_CLASSES; ++c) {
    const FigureProportions figure = FigureProportions::OfClass(c);
    // Where the torso's sides stand upright, below the bevel of the shoulders and above that
    // of the hips.
    const float low = figure.hipY - 0.01f + figure.TorsoBevel();
    const float high = figure.shoulderY + 0.01f - figure.TorsoBevel();
    for (const std::string& name : catalogue[static_cast<std::size_t>(c)]) {
      SCOPED_TRACE(name);
      const CharacterLook& look = CharacterFeatures::LookOf(name, c);
      ASSERT_NE(look.feature, nullptr);
      ModelMesh feature;
      look.feature(feature, figure, look);
      ASSERT_EQ(feature.starts.size(), feature.standingOff.size());
      for (std::size_t part = 0; part < feature.starts.size(); ++part) {
        if (feature.standingOff[part]) {
          continue;
        }
        const std::size_t end = part + 1 < feature.starts.size() ? feature.starts[part + 1]
                                                                 : feature.mesh.indices.size();
        float worst = 0.0f;
        for (std::size_t i = feature.starts[part]; i < end; ++i) {
          const glm::vec3& p = feature.mesh.positions[feature.mesh.indices[i]];
          if (p.y > low && p.y < high) {
            worst = std::max(worst, OutsideTheTorso(figure, p));
          }
        }
        EXPECT_LE(worst, WORN_GAP) << "part " << part << " stands off the torso by " << worst;
      }
    }
  }
}

}  // namespace
}  // namespace liftload
