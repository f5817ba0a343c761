#pragma once

#include "content/model_mesh.h"

namespace liftload {

class FigureProportions;
struct CharacterLook;

// The parts every model has, in its look: legs and shoes, the torso, the arms and hands, the
// head with its ears, cheeks and eyes; and the hair.
class CharacterBody {
 public:
  static ModelMesh Body(const FigureProportions& figure, const CharacterLook& look,
                        float coarseness);
  static ModelMesh Hair(const FigureProportions& figure, const CharacterLook& look,
                        float coarseness);
  // The eyes, this far in front of the face (a mask or a costume's head covers the face's own).
  static void AddEyes(ModelMesh& mesh, const FigureProportions& figure, float inFront = 0.0f);
};

}  // namespace liftload
