#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "content/character_model_catalogue.h"
#include "platform/scene.h"

namespace liftload {

// The low-poly people of the game, one template per model of the catalogue, in its order: eight
// weight classes of four models, heavier classes wider, every model with its own colours and
// one thing to recognise it by (a cap, pigtails, a backpack, glasses, a chef's toque ...).
//
// A template builds, under the root it is given:
// - on the root: a box collider around the model, a little larger than it so that a finger
//   catches it easily; the root and its parts are on the layer "Character";
// - first child "Body": the pivot the stage tilts on arrival, at the feet; under it "Figure",
//   the body's renderer (it casts the shadow blob), with "Hair" and "Feature" renderers under
//   that where the model has them.
// The model walks along its root's +Z (the way a tween or an agent turns it). The pivot is
// turned inside the root so that the stage's arrival pose (root facing the camera at -Z, pivot
// at the world orientation (-15°, 0°, 0°)) leaves the figure upright, face to the camera.
// Meshes are shared between all instances of a model.
class CharacterModels {
 public:
  static constexpr int WEIGHT_CLASSES = CharacterModelCatalogue::WEIGHT_CLASSES;

  // The model lists of the eight weight classes (20-40 kg ... 120-150 kg).
  static std::array<std::vector<Scene::Template>, WEIGHT_CLASSES> Templates();
  // One model; weightClass 0..7, model an index into the catalogue's list of that class.
  static Scene::Template Template(int weightClass, int model);

  // Standing height of the figures of a class, world units (about 1 for an adult).
  static float Height(int weightClass);
};

}  // namespace liftload
