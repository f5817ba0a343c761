#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/sequence.h"

namespace liftload {

class Character;
class GameObject;
class NavMeshAgent;
class RectTransform;
class StageController;

// Creates the characters of a stage: their places in rows on the floor, a model for each chosen
// by its weight class among the models the player has found, a start at one of the three
// entrances, a weight label, and the walk in. Also removes all characters of a stage. The title
// demo and the collection share the model choice and the entrances.
class CharacterGenerator : public Component {
 public:
  static inline const std::array<glm::vec3, 3> spawnPoints = {
      glm::vec3(-5.0f, 0.0f, -5.0f), glm::vec3(5.0f, 0.0f, -5.0f), glm::vec3(0.0f, 0.0f, -5.0f)};

  static constexpr int WEIGHT_CLASSES = 8;
  // Lower bounds of the weight classes in kilograms; a weight on a bound takes the higher class.
  static inline const std::array<float, WEIGHT_CLASSES> CLASS_BOUNDS = {
      20.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f, 100.0f, 120.0f};
  static constexpr float MODEL_CHANCE = 0.2f;  // each found model is taken with this chance
  static constexpr float POUNDS_PER_KILOGRAM = 2.2f;

  // The UI canvas; its child "Characters" holds the weight labels.
  Ref<RectTransform> canvas;
  // The weight label: a UI rectangle with a text element, hidden until its character arrives.
  Scene::Template characterLabelTemplate;
  // Model templates per weight class; a model's first child is the part tilted on arrival.
  std::vector<Scene::Template> characterModels20;   // 20-40 kg
  std::vector<Scene::Template> characterModels40;   // 40-50 kg
  std::vector<Scene::Template> characterModels50;   // 50-60 kg
  std::vector<Scene::Template> characterModels60;   // 60-70 kg
  std::vector<Scene::Template> characterModels70;   // 70-80 kg
  std::vector<Scene::Template> characterModels80;   // 80-100 kg
  std::vector<Scene::Template> characterModels100;  // 100-120 kg
  std::vector<Scene::Template> characterModels120;  // 120-150 kg

  Ref<StageController> stageController;    // on the same object
  Ref<GameObject> rootOfCharacters;        // the stage's scene-root object "Characters"
  Ref<RectTransform> rootOfCharacterHUDs;  // the child "Characters" of canvas

  void Awake() override;

  // Replaces the previous stage's characters with nCharacters new ones, in creation order, each
  // walking to its place in `time` seconds.
  std::vector<Ref<Character>> GenerateCharacters(int nCharacters, float time);
  // Removes every character and weight label of the stage.
  void DestroyCharacters();
  // A body weight in kilograms, unrounded.
  static float GetWeight();
  // The model for a kilogram weight (weight 0 draws one first); an empty template when the class
  // has no models at all.
  Scene::Template GetCharacterModel(float weight);
  // One of the three entrances, at random.
  static glm::vec3 GetSpawnPoint();
  // An instance of the model at pos, unrotated, under parent.
  Ref<GameObject> SpawnCharacter(Ref<GameObject> parent, Scene::Template model, glm::vec3 pos);

  // A walking character of the building: the model (none: one by the model choice for a drawn
  // weight) at pos under parent, with a navigation agent heading for destination.
  Ref<NavMeshAgent> GenerateDemoCharacter(Ref<GameObject> parent, glm::vec3 destination,
                                          glm::vec3 pos, Scene::Template model);
  // Sends the character to a random entrance; it is destroyed when it gets there.
  void RemoveCharacter(Ref<NavMeshAgent> agent);
  Sequence RemoveCharacterCoroutine(Ref<NavMeshAgent> agent);

  // 0 (20-40 kg) to 7 (120-150 kg).
  static int WeightClass(float kilograms);
  const std::vector<Scene::Template>& ModelList(int weightClass) const;
  // Models per weight class, for the player record's unlock lists.
  std::array<int, WEIGHT_CLASSES> ModelCounts() const;

 private:
  Ref<Character> CreateCharacter(glm::vec3 place, float time, bool isPound);
};

}  // namespace liftload
