/*
 * Builds a stage's people and removes them, and also runs walkers that navigate by themselves.
 * GenerateCharacters clears the previous set, then CreateCharacter takes each person through a
 * fixed chain: weight, model for that weight, entrance, body, label, and a tween to the next
 * RowGrid place, whose end switches the person on. Walkers share the model choice and entrances
 * but get a NavMeshAgent instead of a Character and label, and a polling coroutine destroys them
 * once they reach an exit. Awake has to run first, because it finds the stage controller that
 * rounds the weights and the parent of the labels.
 */
#include "stage/character_generator.h"

#include <algorithm>

#include "data/user_data.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/nav_mesh_agent.h"
#include "platform/random.h"
#include "platform/screen_shape.h"
#include "platform/sequence_scheduler.h"
#include "platform/tween_manager.h"
#include "platform/ui/rect_transform.h"
#include "stage/character.h"
#include "stage/puzzle_setup.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

constexpr float SCREEN_ASPECT_FACTOR = 1.775f;  // 16:9 portrait gives a stretch of about 1
constexpr float GRID_STEP = 1.4f;
constexpr float GRID_LEFT = -4.9f;
constexpr int GRID_STEPS_PER_ROW = 7;
constexpr float GRID_ROW_SLACK = 1.0f;
constexpr float GRID_ROW_DEPTH = 1.5f;
constexpr float FACING_OFFSET_Z = 0.1f;
// How much narrower a row is per world unit nearer the stage camera: what keeps the rows' labels
// (about 1.8 above the floor) at the same place on the screen, seen from 17.5 up at 64 degrees.
constexpr float GRID_NARROWING = 0.027f;  // characters face the elevators, towards -z

// The stretch follows the screen's framing: a taller screen adds room above and below.
glm::vec2 ScreenSize() {
  if (Engine* engine = Engine::Current()) {
    return ScreenShape::Framing(engine->screenSize());
  }
  // Without an engine this size gives a stretch of 1080 * 1.775 / 1920, about 0.998.
  return {1080.0f, 1920.0f};
}

// The places of the rows on the floor, one after the other, stretched with the screen's aspect
// like the elevators above them. The rows nearer the camera are drawn larger: each is narrowed
// by its distance from the camera, so that every row spans the screen as the back row does and
// the outermost people and their labels stay on it.
class RowGrid {
 public:
  // On a 1080 x 1920 screen the step is about 1.398 and a row starts at -4.892. Seven steps lead
  // to 4.892 and the limit is 5.892, so a row holds eight places. The slack keeps rounding in the
  // repeated additions from dropping the eighth; it admits no ninth while the step is larger than
  // the slack.
  explicit RowGrid(glm::vec2 screen) {
    float product = screen.x * SCREEN_ASPECT_FACTOR;
    float s = product / screen.y;
    step_ = s * GRID_STEP;
    x0_ = s * GRID_LEFT;
    float span = step_ * static_cast<float>(GRID_STEPS_PER_ROW);
    float end = x0_ + span;
    xLimit_ = end + GRID_ROW_SLACK;
    // One step left of the row, because Next moves before it returns; the first call thus lands on
    // the row's start.
    place_ = glm::vec3(x0_ - step_, 0.0f, 0.0f);
  }

  glm::vec3 Next() {
    place_.x += step_;
    if (place_.x > xLimit_) {
      place_.x = x0_;
      place_.z -= GRID_ROW_DEPTH;
    }
    // Only the returned x is narrowed. The stored x stays on the even grid, so the wrap test gives
    // the same number of places in each row.
    return {place_.x * Narrowing(place_.z), place_.y, place_.z};
  }

 private:
  // The back row at z = 0 keeps factor 1; the next, at -1.5, gets 0.9595 and the third, at -3,
  // 0.919. The lower clamp stops very deep grids from shrinking to nothing or mirroring.
  static float Narrowing(float z) { return std::clamp(1.0f + z * GRID_NARROWING, 0.5f, 1.0f); }

  float step_ = 0.0f;
  float x0_ = 0.0f;
  float xLimit_ = 0.0f;
  glm::vec3 place_{0.0f};
};

// A missing list, or a class or model beyond its end, counts as locked, so a player record shorter
// than the model lists is no error. Both indices must not be negative.
bool IsUnlocked(int weightClass, int model) {
  const auto& lists = UserData::GetInstance().listIsUnlockCharacters;
  if (!lists || weightClass >= static_cast<int>(lists->size())) {
    return false;
  }
  const auto& flags = (*lists)[static_cast<size_t>(weightClass)];
  return flags && model < static_cast<int>(flags->size()) && (*flags)[static_cast<size_t>(model)];
}

}  // namespace

void CharacterGenerator::Awake() {
  stageController = GetComponent<StageController>();
  if (canvas) {
    if (GameObject* labels = canvas->gameObject().Find("Characters")) {
      rootOfCharacterHUDs = labels->GetComponent<RectTransform>();
    }
  }
}

std::vector<Ref<Character>> CharacterGenerator::GenerateCharacters(int nCharacters, float time) {
  // Has to come before the new root is stored, since the old root is reachable only through that
  // field.
  DestroyCharacters();
  rootOfCharacters = &scene().CreateObject("Characters");
  bool isPound = UserData::GetInstance().isPound;
  RowGrid grid(ScreenSize());
  std::vector<Ref<Character>> created;
  for (int i = 0; i < nCharacters; ++i) {
    created.push_back(CreateCharacter(grid.Next(), time, isPound));
  }
  return created;
}

Ref<Character> CharacterGenerator::CreateCharacter(glm::vec3 place, float time, bool isPound) {
  float kilograms = GetWeight();
  // The model goes by kilograms even when pounds are shown: 60 kg is class 3, while its 132 lbs
  // would fall into class 7.
  Scene::Template model = GetCharacterModel(kilograms);
  glm::vec3 spawn = GetSpawnPoint();
  Ref<GameObject> body = SpawnCharacter(rootOfCharacters, model, spawn);
  Character& character = body->AddComponent<Character>();
  character.SetEnabled(false);  // deaf until it has walked in

  GameObject* labelParent = rootOfCharacterHUDs ? &rootOfCharacterHUDs->gameObject() : nullptr;
  glm::vec3 labelOrigin =
      labelParent != nullptr ? labelParent->transform().position() : glm::vec3(0.0f);
  GameObject& label = scene().Instantiate(characterLabelTemplate, labelParent, labelOrigin);

  float shown = kilograms;
  if (isPound) {
    shown = kilograms * POUNDS_PER_KILOGRAM;
  }
  // Rounded after the conversion, so the puzzle adds up the same numbers the labels show.
  float weight = stageController ? stageController->Round(shown) : shown;
  int decimals = stageController ? stageController->decimals : 0;
  character.Init(stageController, place, weight, decimals, &label);

  if (TweenManager* tweens = TweenManager::Current()) {
    TweenOptions options;
    options.ease = Ease::Linear;
    // A point just in front of the place, towards -z. Seen from the place itself it still gives a
    // direction, which the place as its own target would not.
    options.lookTarget = glm::vec3(place.x, place.y, place.z - FACING_OFFSET_Z);
    // The walk may outlast the character if the stage is cleared meanwhile, so the callback holds
    // a Ref and tests it before use.
    Ref<Character> arriving(character);
    options.onComplete = [arriving] {
      if (arriving) {
        arriving->OnCompleteReady();
      }
    };
    tweens->MoveTo(body->transform(), place, time, options);
  }
  return character;
}

void CharacterGenerator::DestroyCharacters() {
  if (rootOfCharacters) {
    scene().Destroy(rootOfCharacters.get());
  }
  rootOfCharacters = nullptr;
  // Labels hang under the canvas, not under the characters' root, so destroying that root does not
  // remove them.
  if (rootOfCharacterHUDs) {
    for (GameObject* label : rootOfCharacterHUDs->gameObject().children()) {
      scene().Destroy(label);
    }
  }
}

float CharacterGenerator::GetWeight() {
  return PuzzleSetup::GetWeight();
}

// Keeps the last bound reached, which relies on the bounds ascending: 75 passes 40, 50, 60 and 70
// but not 80, giving class 4. Anything below 40, even below 20, is class 0.
int CharacterGenerator::WeightClass(float kilograms) {
  int weightClass = 0;
  for (int k = 1; k < WEIGHT_CLASSES; ++k) {
    if (kilograms >= CLASS_BOUNDS[static_cast<size_t>(k)]) {
      weightClass = k;
    }
  }
  return weightClass;
}

const std::vector<Scene::Template>& CharacterGenerator::ModelList(int weightClass) const {
  switch (weightClass) {
    case 0:
      return characterModels20;
    case 1:
      return characterModels40;
    case 2:
      return characterModels50;
    case 3:
      return characterModels60;
    case 4:
      return characterModels70;
    case 5:
      return characterModels80;
    case 6:
      return characterModels100;
    default:
      return characterModels120;
  }
}

std::array<int, CharacterGenerator::WEIGHT_CLASSES> CharacterGenerator::ModelCounts() const {
  std::array<int, WEIGHT_CLASSES> counts{};
  for (int k = 0; k < WEIGHT_CLASSES; ++k) {
    counts[static_cast<size_t>(k)] = static_cast<int>(ModelList(k).size());
  }
  return counts;
}

// Walks the class's list in order and takes the first unlocked model whose draw succeeds. With
// three unlocked models the chances are 0.2, 0.16 and 0.128; the remaining 0.512 falls to the
// first model, which is also the fallback when none is unlocked or the drawn template is empty.
Scene::Template CharacterGenerator::GetCharacterModel(float weight) {
  if (weight == 0.0f) {
    weight = GetWeight();
  }
  int weightClass = WeightClass(weight);
  const std::vector<Scene::Template>& models = ModelList(weightClass);
  int count = static_cast<int>(models.size());
  for (int i = 0; i < count; ++i) {
    // Only found models draw, so an earlier found model is likelier than a later one.
    if (IsUnlocked(weightClass, i) && Random::Value() < MODEL_CHANCE) {
      if (models[static_cast<size_t>(i)]) {
        return models[static_cast<size_t>(i)];
      }
      break;
    }
  }
  return models.empty() ? Scene::Template{} : models.front();
}

glm::vec3 CharacterGenerator::GetSpawnPoint() {
  // The index must stay below the number of entrances, so this relies on Range leaving out its
  // upper bound.
  int index = Random::Range(0, static_cast<int>(spawnPoints.size()));
  return spawnPoints[static_cast<size_t>(index)];
}

Ref<GameObject> CharacterGenerator::SpawnCharacter(Ref<GameObject> parent, Scene::Template model,
                                                   glm::vec3 pos) {
  return &scene().Instantiate(model, parent.get(), pos);
}

// ---- the building's walkers ----

Ref<NavMeshAgent> CharacterGenerator::GenerateDemoCharacter(Ref<GameObject> parent,
                                                            glm::vec3 destination, glm::vec3 pos,
                                                            Scene::Template model) {
  if (!model) {
    model = GetCharacterModel(0.0f);
  }
  Ref<GameObject> body = SpawnCharacter(parent, model, pos);
  NavMeshAgent& agent = body->AddComponent<NavMeshAgent>();
  agent.radius = DEMO_AGENT_RADIUS;
  agent.SetDestination(destination);
  return agent;
}

Ref<NavMeshAgent> CharacterGenerator::GenerateDemoCharacter(Ref<GameObject> parent,
                                                            glm::vec3 destination,
                                                            Scene::Template model) {
  return GenerateDemoCharacter(parent, destination, GetSpawnPoint(), std::move(model));
}

void CharacterGenerator::RemoveCharacter(Ref<NavMeshAgent> agent) {
  if (agent) {
    // The new goal is set before polling starts, because HasLeft measures the distance to the
    // current goal: an agent resting at its old one would count as gone at once.
    agent->SetDestination(GetSpawnPoint());
  }
  StartSequence(*this, RemoveCharacterCoroutine(agent));
}

namespace {

// A destroyed or inactive walker counts as gone, otherwise the polling would never end for it.
// While a path is still being computed the remaining distance says nothing about the new goal, so
// that state counts as still walking.
bool HasLeft(const Ref<NavMeshAgent>& agent) {
  if (!agent || !agent->gameObject().activeInHierarchy()) {
    return true;
  }
  return !agent->pathPending() &&
         agent->remainingDistance() <= CharacterGenerator::ARRIVAL_DISTANCE;
}

}  // namespace

Sequence CharacterGenerator::RemoveCharacterCoroutine(Ref<NavMeshAgent> agent) {
  while (!HasLeft(agent)) {
    co_await Wait(ARRIVAL_POLL);
  }
  // The loop also ends when the walker was destroyed elsewhere during a wait, hence the second
  // test.
  if (agent) {
    scene().Destroy(&agent->gameObject());
  }
}

}  // namespace liftload
