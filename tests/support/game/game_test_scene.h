#pragma once

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio_output.h"
#include "content/game_scene.h"
#include "content/game_services.h"
#include "platform/engine.h"
#include "platform/temp_dir.h"

namespace liftload {

class BoxCollider;
class Character;
class CharacterGenerator;
class DemoController;
class Elevator;
class GameObject;
class PhysicsRaycaster;
class StageController;
class StageSelectController;
class Text;
class UserData;

namespace testing {

// One person of a puzzle a test lays out: its weight (display unit) and its answer elevator.
struct Person {
  float weight;
  int answer;
};

// The game's whole scene on the headless device, with the services a start-up opens: the player
// record, the preferences and the analytics file in a fresh directory, sounds into a recording
// device (each clip named after its AudioManager field), a fixed clock and a fixed random seed.
// Restart() ends the run and starts the game again on the same files, as a new process would.
//
// Its helpers play the game as a player does (taps and drags through the device, the stage
// started as next-stage starts it) or lay out what a test needs (a puzzle of known weights and
// answers), and read back what came out (sounds, analytics events, the record file, labels).
class GameTestScene {
 public:
  // Runs inside the scene's build, after the game's objects exist and before any of them wakes:
  // what a test adds there wakes with the scene.
  using Extras = std::function<void(GameTestScene& game)>;

  explicit GameTestScene(std::string language = "en",
                         glm::ivec2 screen = HeadlessDevice::kDefaultScreen);
  ~GameTestScene();
  GameTestScene(const GameTestScene&) = delete;
  GameTestScene& operator=(const GameTestScene&) = delete;

  // Builds the scene; call once the files hold what the test needs.
  GameScene::Built& Build(bool debugPanel = false);
  GameScene::Built& Build(const GameSceneOptions& options, const Extras& extras = {});
  // Ends the run and opens the same files again, then builds a new scene.
  GameScene::Built& Restart();

  Engine& engine() { return *engine_; }
  Scene& scene();
  HeadlessDevice& device() { return *device_; }
  GameScene::Built& built() { return built_; }
  UserData& record();
  const TempDir& dir() const { return dir_; }

  // ---- the game's parts ----
  StageController& stage() const;
  Elevator& elevator(int index) const;
  CharacterGenerator& generator() const;
  DemoController& demo() const;
  StageSelectController& stageSelect() const;
  GameObject& gameController() const;
  PhysicsRaycaster& Picking() const;
  BoxCollider& ElevatorCollider(int index) const;
  bool InputEnabled() const;
  bool PickingEnabled() const;

  // ---- time ----
  // A frame as the device gives it (the splash screen ends in the first one).
  void Frame();
  void Advance(float seconds);
  // A frame with exactly these notices from the device, and no splash notice of its own.
  void FrameWith(std::vector<AppEvent> events);

  // ---- input, through the device and the event system, as a player gives it ----
  glm::vec2 ScreenPoint(const glm::vec3& world) const;
  void Tap(glm::vec2 screen);
  // Presses the centre of a UI element.
  void Tap(GameObject& element);
  void Drag(glm::vec2 from, glm::vec2 to);
  void TapCharacter(const Character& character);
  // Taps the front of an elevator's floor, in front of every row of riders.
  void TapElevator(int index);
  void DragCharacterTo(const Character& character, glm::vec2 screen);
  void DragCharacterToElevator(const Character& character, int index);
  void DragCharacterToFloor(const Character& character);
  // The middle of the riders' area of an elevator, on the screen.
  glm::vec2 ElevatorDropPoint(int index) const;
  // A floor point beside the elevators, on the screen.
  glm::vec2 FloorPoint() const;
  // Where a finger lands on a person: the middle of its collider, on the screen.
  glm::vec2 CharacterPoint(const Character& character) const;

  // ---- the stage ----
  // From the splash to the title and through its start button to the stage select screen, the
  // title's demo running behind it.
  void ToStageSelect();
  void OpenStageFromSelect(int stage);
  // Lets a stage opened over the demo play its start: the demo's ending lifts the camera to the
  // stage, the people walk in and the elevators show their capacities.
  void AwaitStageStart();
  // A stage as a player starts it: through the title and the stage select screen, its start
  // played to the end.
  void StartStageNow(int stage);
  // The same start with these numbers, then the puzzle laid out: each person gets its weight
  // and answer, each elevator the sum of its answer's weights; the sounds are cleared.
  void StartPuzzle(int stage, int nElevators, const std::vector<Person>& people, int decimals = 0);
  // Boards every person into its answer elevator, as a player who knows the answer would, then
  // lets the stage check itself.
  void SolveByAnswers();
  std::vector<Character*> Characters() const;
  std::vector<Character*> FloorCharacters() const;
  Character& CharacterAt(int index) const;
  // Gives the running stage's people these weights and the elevators these capacities (the
  // rest of the six hidden), so that a test can lay out the puzzle it needs.
  void SetPuzzle(const std::vector<float>& weights, const std::vector<float>& capacities);
  // A move the player made earlier: boards silently, without a check.
  void Board(int character, int elevator);
  // The elevator index a person rides in, -1 on the floor.
  int RidesIn(int character) const;
  // The text of a person's weight label.
  Text& WeightLabel(int character) const;

  // ---- labels and panels ----
  // The load label of an elevator: its text and its colour.
  std::string LoadLabel(int index) const;
  glm::vec4 LoadLabelColor(int index) const;
  // A panel of the canvas by name ("StageClearUI") and a text under it by path ("Coins/Text").
  GameObject& Panel(const std::string& name) const;
  std::string TextOf(const std::string& panel, const std::string& path) const;
  // The element at a path from the scene root, e.g. "Canvas/TitleUI/Buttons/ButtonStart".
  GameObject& Element(const std::string& path) const;

  // ---- what came out ----
  std::vector<std::string> Effects() const { return ClipsOn("effects"); }
  std::vector<std::string> Music() const { return ClipsOn("music"); }
  // Every clip started on any channel, in order, and how often one was.
  std::vector<std::string> ClipsPlayed() const;
  int Plays(const std::string& clip) const;
  std::string PlayingMusic() const { return audio_->PlayingClip("music"); }
  void ClearSounds() { audio_->Clear(); }

  // The analytics events written so far: one line each, the whole text, the names in order.
  std::vector<std::string> AnalyticsLines() const;
  std::string AnalyticsText() const;
  std::vector<std::string> AnalyticsEvents() const;
  std::string RecordFile() const;

 private:
  void OpenServices();
  void CloseRun();
  std::vector<std::string> ClipsOn(const std::string& channel) const;

  std::string language_;
  glm::ivec2 screen_;
  TempDir dir_;
  std::optional<GameServices> services_;
  std::shared_ptr<RecordingAudioOutput> audio_ = std::make_shared<RecordingAudioOutput>();
  std::unique_ptr<HeadlessDevice> device_;
  std::unique_ptr<Engine> engine_;
  GameScene::Built built_;
};

inline bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace testing
}  // namespace liftload
