#pragma once

#include <glm/glm.hpp>

namespace liftload {

class FigureProportions;
class ModelMesh;
struct CharacterLook;

// Adds a model's distinguishing item (hat, glasses, bag ...) to its own mesh.
using FeatureBuilder = void (*)(ModelMesh& mesh, const FigureProportions& figure,
                                const CharacterLook& look);

// What one model wears: its colours, its hair and clothes, and the item it is known by.
struct CharacterLook {
  enum class Hair {
    None,
    Short,
    Long,
    Pigtails,
    Ponytail,
    Bun,
    Bowl,
    Spiky,
    Curly,
    Topknot,
    Swept
  };
  enum class Legwear { Trousers, Shorts, Tights };
  enum class Sleeves { Long, Short, Bare };

  glm::vec4 skin;
  Hair hair;
  glm::vec4 hairColor;
  glm::vec4 top;
  glm::vec4 bottom;
  glm::vec4 shoes;
  Sleeves sleeves;
  Legwear legwear;
  glm::vec4 accent;  // main colour of the feature
  glm::vec4 accent2;
  FeatureBuilder feature;
};

}  // namespace liftload
