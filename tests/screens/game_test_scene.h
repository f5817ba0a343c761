#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio_output.h"
#include "content/game_scene.h"
#include "content/game_services.h"
#include "data/user_data.h"
#include "demo/demo_controller.h"
#include "platform/analytics_client.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/physics_raycaster.h"
#include "platform/temp_dir.h"
#include "platform/ui/text.h"
#include "services/audio_manager.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_catalogue.h"
#include "stage/stage_controller.h"

namespace liftload::testing {

// The game's whole scene on the headless device, with the services a start-up opens: the player
// record, the preferences and the analytics file in a fresh directory, sounds into a recording
// device (each clip named after its AudioManager field), a fixed clock and a fixed random seed.
// Restart() ends the run and starts the game again on the same files, as a new process would.
class GameTestScene {
 public:
  explicit GameTestScene(std::string language = "en",
                         glm::ivec2 screen = HeadlessDevice::kDefaultScreen)
      : language_(std::move(language)), screen_(screen) {
    OpenServices();
  }
  ~GameTestScene() { CloseRun(); }
  GameTestScene(const GameTestScene&) = delete;
  GameTestScene& operator=(const GameTestScene&) = delete;

  // Builds the scene; call once the files hold what the test needs.
  GameScene::Built& Build(bool debugPanel = false) {
    device_ = std::make_unique<HeadlessDevice>(screen_);
    engine_ = std::make_unique<Engine>(*device_);
    built_ = GameScene::Build(*engine_, GameSceneOptions{debugPanel});
    NameClips(*built_.audioManager);
    return built_;
  }

  // Ends the run and opens the same files again, then builds a new scene.
  GameScene::Built& Restart() {
    CloseRun();
    OpenServices();
    return Build();
  }

  Engine& engine() { return *engine_; }
  HeadlessDevice& device() { return *device_; }
  GameScene::Built& built() { return built_; }
  UserData& record() { return UserData::GetInstance(); }

  // A frame as the device gives it (the splash screen ends in the first one).
  void Frame() { engine_->Step(); }
  void Advance(float seconds) {
    const int frames = static_cast<int>(seconds / HeadlessDevice::kDefaultStep + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Frame();
    }
  }
  // A frame with exactly these notices from the device, and no splash notice of its own.
  void FrameWith(std::vector<AppEvent> events) {
    FrameInput input;
    input.app = std::move(events);
    engine_->RunFrame(input);
  }

  // The stage, as the stage tests reach it: started as next-stage starts one (the title's demo
  // ended first), its people walked in.
  void StartStageNow(int stage) {
    Frame();  // the splash ends and the title's demo starts
    if (DemoController* demo = engine_->scene().FindObjectOfType<DemoController>(true)) {
      demo->EndDemo();
    }
    const std::optional<StageParameters> parameters = StageCatalogue::Lookup(stage);
    built_.stageController->StartStage(parameters->stage, parameters->nElevators,
                                       parameters->nCharacters, parameters->decimals);
    Advance(StageController::WALK_TIME + 0.1f);
  }
  // Boards every person into its answer elevator, as a player who knows the answer would, then
  // lets the stage check itself.
  void SolveByAnswers() {
    for (Character* character : Characters()) {
      built_.elevators[static_cast<size_t>(character->answer)]->AddCharacter(character, false);
    }
    built_.stageController->CheckAnswer();
  }
  std::vector<Character*> Characters() const {
    std::vector<Character*> found;
    if (built_.stageController->characters) {
      for (const Ref<Character>& character : *built_.stageController->characters) {
        found.push_back(character.get());
      }
    }
    return found;
  }
  // Gives the running stage's people these weights and the elevators these capacities (the
  // rest of the six hidden), so that a test can lay out the puzzle it needs.
  void SetPuzzle(const std::vector<float>& weights, const std::vector<float>& capacities) {
    std::vector<Character*> characters = Characters();
    for (size_t i = 0; i < characters.size() && i < weights.size(); ++i) {
      characters[i]->weight = weights[i];
    }
    StageController& stage = *built_.stageController;
    stage.nElevators = static_cast<int>(capacities.size());
    for (size_t j = 0; j < built_.elevators.size(); ++j) {
      if (j < capacities.size()) {
        built_.elevators[j]->Init(&stage, capacities[j]);
      } else {
        built_.elevators[j]->Init(nullptr, 0.0f);
      }
    }
  }
  // The load label of an elevator: its text and its colour.
  std::string LoadLabel(int index) const {
    const Elevator& elevator = *built_.elevators[static_cast<size_t>(index)];
    return elevator.textHUD ? elevator.textHUD->text : "";
  }
  glm::vec4 LoadLabelColor(int index) const {
    const Elevator& elevator = *built_.elevators[static_cast<size_t>(index)];
    return elevator.textHUD ? elevator.textHUD->color : glm::vec4(-1.0f);
  }
  // A panel of the canvas by name ("StageClearUI") and a text under it by path ("Coins/Text").
  GameObject& Panel(const std::string& name) const {
    GameObject* panel = engine_->scene().Find("Canvas/" + name);
    if (panel == nullptr) {
      throw std::runtime_error("no panel " + name);
    }
    return *panel;
  }
  std::string TextOf(const std::string& panel, const std::string& path) const {
    GameObject* object = Panel(panel).Find(path);
    Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
    return text != nullptr ? text->text : "<none>";
  }
  PhysicsRaycaster& Picking() const { return *built_.mainCamera->GetComponent<PhysicsRaycaster>(); }

  std::vector<std::string> Effects() const { return ClipsOn("effects"); }
  std::vector<std::string> Music() const { return ClipsOn("music"); }
  std::string PlayingMusic() const { return audio_->PlayingClip("music"); }
  void ClearSounds() { audio_->Clear(); }

  // The analytics events written so far: one line each.
  std::vector<std::string> AnalyticsLines() const {
    AnalyticsClient::Flush();
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(dir_.File(AnalyticsClient::FILE_NAME)));
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }
  std::string RecordFile() const { return ReadFile(dir_.File(UserData::FILE_NAME)); }
  const TempDir& dir() const { return dir_; }

 private:
  void OpenServices() {
    GameServicesDescription description;
    description.dataDir = dir_.Path();
    description.externalDir = "";
    description.language = language_;
    description.seed = 20261223u;
    description.clock = [] {
      return *DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, DateTimeKind::LOCAL, 540);
    };
    description.audio = audio_;
    services_.emplace(description);
  }

  void CloseRun() {
    engine_.reset();
    device_.reset();
    services_.reset();
  }

  static std::shared_ptr<const AudioClip> Named(const std::string& name) {
    return std::make_shared<const AudioClip>(name, std::vector<float>(441, 0.0f));
  }

  static void NameClips(AudioManager& manager) {
    manager.titleBGM = Named("titleBGM");
    manager.gameBGM = Named("gameBGM");
    manager.buttonSE = Named("buttonSE");
    manager.showStageSelectSE = Named("showStageSelectSE");
    manager.stageSelectSE = Named("stageSelectSE");
    manager.stageStartSE = Named("stageStartSE");
    manager.characterClickSE = Named("characterClickSE");
    manager.characterBackSE = Named("characterBackSE");
    manager.elevatorChimeSE = Named("elevatorChimeSE");
    manager.elevatorJustChimeSE = Named("elevatorJustChimeSE");
    manager.elevatorOverAlertSE = Named("elevatorOverAlertSE");
    manager.moveSE = Named("moveSE");
    manager.pageSE = Named("pageSE");
    manager.clearSE = Named("clearSE");
  }

  std::vector<std::string> ClipsOn(const std::string& channel) const {
    std::vector<std::string> names;
    for (const RecordingAudioOutput::Event& event : audio_->PlaysOn(channel)) {
      names.push_back(event.clip);
    }
    return names;
  }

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

}  // namespace liftload::testing
