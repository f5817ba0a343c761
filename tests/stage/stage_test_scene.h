#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio_output.h"
#include "content/game_services.h"
#include "platform/engine.h"
#include "platform/temp_dir.h"

namespace liftload {

class AudioManager;
class Camera;
class Canvas;
class Character;
class CharacterGenerator;
class DemoController;
class Elevator;
class EventSystem;
class GameObject;
class PhysicsRaycaster;
class StageController;
class StageSelectController;

namespace testing {

class RecordingAdController;

// A stage scene on the headless device, built as the game's scene is in spirit: a camera tagged
// "MainCamera" with scene picking looking down at the floor (layer "Floor"), six elevators in a
// row (tag and layer "Elevator", a box collider, a mesh child, a load label with "Text"), a
// canvas with "Characters", the stage panels with their named children, a stage select screen,
// the sound manager playing into a recording device and an ad controller that counts requests.
// Every class of model has four templates; each names its first child "Model<class>_<index>".
//
// The player record, preferences and analytics file live in a fresh directory; the language is
// English unless told otherwise; the clock is fixed; Random starts from a fixed seed.
class StageTestScene {
 public:
  static constexpr int MODELS_PER_CLASS = 4;

  explicit StageTestScene(glm::ivec2 screen = HeadlessDevice::kDefaultScreen,
                          const std::string& language = "en");
  ~StageTestScene();
  StageTestScene(const StageTestScene&) = delete;
  StageTestScene& operator=(const StageTestScene&) = delete;

  // Time.
  void Frame();
  void Advance(float seconds);

  // Input through the device and the event system, as a player gives it.
  glm::vec2 ScreenPoint(const glm::vec3& world) const;
  void Tap(glm::vec2 screen);
  void Drag(glm::vec2 from, glm::vec2 to);
  void TapCharacter(const Character& character);
  void TapElevator(int index);
  void DragCharacterTo(const Character& character, glm::vec2 screen);
  void DragCharacterToElevator(const Character& character, int index);
  void DragCharacterToFloor(const Character& character);
  // A floor point in the riders' area of an elevator, on the screen.
  glm::vec2 ElevatorDropPoint(int index) const;
  // A floor point beside the elevators, on the screen.
  glm::vec2 FloorPoint() const;

  // The stage.
  void OpenStageFromSelect(int stage);
  // Starts a stage as next-stage does (no demo running), and lets the characters walk in.
  void StartStageNow(int stage);
  // Boards every character into its answer elevator, as a player would who knows the answer,
  // then lets the stage check itself.
  void SolveByAnswers();
  std::vector<Character*> Characters() const;
  std::vector<Character*> FloorCharacters() const;
  // Gives the running stage's characters these weights and the elevators these capacities
  // (the rest of the six hidden), so a test can lay out the puzzle it needs.
  void SetPuzzle(const std::vector<float>& weights, const std::vector<float>& capacities);

  // Sounds: effect clip names played since the last ClearSounds.
  std::vector<std::string> Effects() const;
  std::vector<std::string> Music() const;
  void ClearSounds();
  // Analytics event names sent so far, in order.
  std::vector<std::string> AnalyticsEvents() const;
  std::string RecordFile() const;

  // The label text of an elevator and its colour.
  std::string LoadLabel(int index) const;
  glm::vec4 LoadLabelColor(int index) const;
  std::string TextOf(GameObject* panel, const std::string& path) const;

  std::shared_ptr<RecordingAudioOutput> audio = std::make_shared<RecordingAudioOutput>();
  TempDir dir;
  HeadlessDevice device;
  Engine engine{device};

  Camera* mainCamera = nullptr;
  Camera* uiCamera = nullptr;
  PhysicsRaycaster* raycaster = nullptr;
  EventSystem* eventSystem = nullptr;
  Canvas* canvas = nullptr;
  GameObject* floor = nullptr;
  std::array<Elevator*, 6> elevators{};
  StageController* stageController = nullptr;
  CharacterGenerator* generator = nullptr;
  DemoController* demo = nullptr;
  StageSelectController* stageSelect = nullptr;
  RecordingAdController* ads = nullptr;
  AudioManager* audioManager = nullptr;
  GameObject* stageUI = nullptr;
  GameObject* stageClearUI = nullptr;
  GameObject* breakUI = nullptr;
  GameObject* stageSelectUI = nullptr;

 private:
  // Ended before the scene, as the scene's last saves and events find no files open.
  std::optional<GameServices> services_;

  void BuildCameras();
  void BuildFloor();
  void BuildElevators(GameObject& labels);
  void BuildPanels(GameObject& root);
  void BuildStageSelect(GameObject& root);
  void BuildGameController();
  void BuildAudio();
};

}  // namespace testing
}  // namespace liftload
