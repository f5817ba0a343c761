#pragma once

// A small running stage with known weights and answers, for the tests of hints, the answer and
// the screens laid over a stage. Everything a stage touches is real: the engine on the headless
// device, the stage controller with its panels, six elevators with colliders, the input
// dispatcher and the main camera's scene picking, the sound manager playing into a recording
// device, the player record in a fresh directory and analytics written to a file there.

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio_output.h"
#include "content/game_services.h"
#include "data/user_data.h"
#include "platform/analytics_client.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/locale.h"
#include "platform/physics_raycaster.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/temp_dir.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "services/localize.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload::testing {

// One character of a hand-built stage: its weight (display unit) and its answer elevator.
struct Person {
  float weight;
  int answer;
};

class HintTestStage {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;
  static constexpr int ELEVATORS = StageController::ELEVATOR_COUNT;

  // Adds the controllers under test to the game controller object and the panels they need;
  // runs before anything wakes.
  using Extras = std::function<void(HintTestStage& stage, GameObject& gameController)>;

  explicit HintTestStage(const std::string& language = "en") {
    GameServicesDescription description;
    description.dataDir = dir.Path();
    description.externalDir = "";
    description.prefsFileName = "";  // kept in memory
    description.language = language;
    description.seed = Random::DEFAULT_SEED;
    description.clock = [] {
      return *DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, DateTimeKind::LOCAL, 540);
    };
    description.audio = audio;
    services_.emplace(description);
  }

  ~HintTestStage() {
    engine_.reset();
    services_.reset();
  }

  HintTestStage(const HintTestStage&) = delete;
  HintTestStage& operator=(const HintTestStage&) = delete;

  void Build(const Extras& extras = {}) {
    engine_ = std::make_unique<Engine>(device);
    Scene& s = scene();
    s.BeginBuild();
    s.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& camera = s.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    picking = &camera.AddComponent<PhysicsRaycaster>();
    AddAudio(s);

    GameObject& canvasObject = s.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvas = &canvasObject;
    stageUI = &Panel("StageUI");
    Label(*stageUI, "TextStage");
    stageButtons = &Element(*stageUI, "Buttons");
    Element(*stageButtons, "ButtonPause");
    Element(*stageButtons, "ButtonHint");
    stageClearUI = &Panel("StageClearUI");
    Label(*stageClearUI, "TextStageClear");
    Label(Element(*stageClearUI, "Coins"), "Text");
    Label(Element(*stageClearUI, "ButtonNextStage"), "Text");
    breakUI = &Panel("BreakUI");

    GameObject& gameController = s.CreateObject("GameController");
    gameController.tag = "GameController";
    controller = &gameController.AddComponent<StageController>();
    controller->stageUI = stageUI;
    controller->stageClearUI = stageClearUI;
    controller->breakUI = breakUI;
    for (int i = 0; i < ELEVATORS; ++i) {
      GameObject& object = s.CreateObject("Elevator" + std::to_string(i));
      object.tag = "Elevator";
      object.layer = Layers::Elevator;
      object.transform().SetPosition({-5.0f + 2.0f * static_cast<float>(i), 0.0f, 5.0f});
      colliders[static_cast<size_t>(i)] = &object.AddComponent<BoxCollider>();
      elevators[static_cast<size_t>(i)] = &object.AddComponent<Elevator>();
      controller->elevators[static_cast<size_t>(i)] = elevators[static_cast<size_t>(i)];
    }
    if (extras) {
      extras(*this, gameController);
    }
    s.EndBuild();
    RunFrame();
  }

  // Sets a stage running as its start would leave it: every character on the floor with its
  // weight and answer, each elevator's capacity the sum of its answer's weights, the stage
  // panel shown, input and picking on.
  void Start(int stageNumber, int nElevators, const std::vector<Person>& people, int decimals = 0) {
    controller->stage = stageNumber;
    controller->nElevators = nElevators;
    controller->nCharacters = static_cast<int>(people.size());
    controller->decimals = decimals;
    controller->hintUsed = 0;
    std::vector<float> capacities(static_cast<size_t>(nElevators), 0.0f);
    GameObject& root = scene().CreateObject("Characters");
    controller->characters.emplace();
    characters.clear();
    labels.clear();
    for (size_t i = 0; i < people.size(); ++i) {
      GameObject& object = scene().CreateObject("Character" + std::to_string(i), &root);
      Character& character = object.AddComponent<Character>();
      GameObject& label = Label(*canvas, "Label" + std::to_string(i));
      RectTransform::Of(label);
      const glm::vec3 place{-3.0f + static_cast<float>(i), 0.0f, -1.0f};
      character.Init(controller, place, people[i].weight, decimals, &label);
      character.OnCompleteReady();
      character.answer = people[i].answer;
      capacities[static_cast<size_t>(people[i].answer)] += people[i].weight;
      controller->characters->push_back(&character);
      characters.push_back(&character);
      labels.push_back(label.GetComponent<Text>());
    }
    for (int j = 0; j < nElevators; ++j) {
      elevators[static_cast<size_t>(j)]->Init(controller, capacities[static_cast<size_t>(j)]);
    }
    for (int j = ELEVATORS - 1; j >= nElevators; --j) {
      elevators[static_cast<size_t>(j)]->Init(nullptr, 0.0f);
    }
    stageUI->SetActive(true);
    controller->SetInputEnabled(true);
    controller->SetScenePickingEnabled(true);
    audio->Clear();
  }

  // A move the player made earlier: boards silently, without a check.
  void Board(int character, int elevator) {
    Character& c = *characters[static_cast<size_t>(character)];
    if (c.elevator) {
      c.elevator->SubCharacter(&c, false);
    }
    elevators[static_cast<size_t>(elevator)]->AddCharacter(&c, false);
  }

  // The elevator index the character rides in, -1 on the floor.
  int RidesIn(int character) const {
    const Ref<Elevator>& elevator = characters[static_cast<size_t>(character)]->elevator;
    for (int j = 0; j < ELEVATORS; ++j) {
      if (elevator == elevators[static_cast<size_t>(j)]) {
        return j;
      }
    }
    return -1;
  }

  void RunFrame() { engine_->RunFrame(FrameInput{FRAME, {}, {}}); }
  void Advance(float seconds) {
    for (float t = 0.0f; t < seconds; t += FRAME) {
      RunFrame();
    }
  }

  // How often a clip was started.
  int Plays(const std::string& clip) const {
    const std::vector<RecordingAudioOutput::Event> plays = audio->Plays();
    return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                          [&](const auto& play) { return play.clip == clip; }));
  }
  std::vector<std::string> ClipsPlayed() const {
    std::vector<std::string> clips;
    for (const auto& play : audio->Plays()) {
      clips.push_back(play.clip);
    }
    return clips;
  }

  // The analytics lines sent so far.
  std::string Sent() const {
    AnalyticsClient::Flush();
    return ReadFile(dir.File(AnalyticsClient::FILE_NAME));
  }

  bool InputEnabled() const { return EventSystem::current()->enabled(); }
  bool PickingEnabled() const { return picking->enabled(); }

  Scene& scene() { return engine_->scene(); }
  Engine& engine() { return *engine_; }

  // A panel under the canvas, hidden as the scene starts it.
  GameObject& Panel(const std::string& name) {
    GameObject& panel = Element(*canvas, name);
    panel.SetActive(false);
    return panel;
  }
  GameObject& Element(GameObject& parent, const std::string& name) {
    GameObject& element = scene().CreateObject(name, &parent);
    RectTransform::Of(element);
    return element;
  }
  GameObject& Label(GameObject& parent, const std::string& name) {
    GameObject& label = Element(parent, name);
    label.AddComponent<Text>();
    return label;
  }

  TempDir dir;
  HeadlessDevice device;
  std::shared_ptr<RecordingAudioOutput> audio = std::make_shared<RecordingAudioOutput>();
  GameObject* canvas = nullptr;
  GameObject* stageUI = nullptr;
  GameObject* stageButtons = nullptr;
  GameObject* stageClearUI = nullptr;
  GameObject* breakUI = nullptr;
  PhysicsRaycaster* picking = nullptr;
  StageController* controller = nullptr;
  std::array<Elevator*, ELEVATORS> elevators{};
  std::array<BoxCollider*, ELEVATORS> colliders{};
  std::vector<Character*> characters;
  std::vector<Text*> labels;

 private:
  static std::shared_ptr<const AudioClip> Clip(const std::string& name) {
    return std::make_shared<const AudioClip>(name, std::vector<float>(441, 0.1f));
  }

  void AddAudio(Scene& s) {
    GameObject& object = s.CreateObject("AudioManager");
    AudioManager& manager = object.AddComponent<AudioManager>();
    object.AddComponent<AudioSource>("music").loop = true;
    object.AddComponent<AudioSource>("effects");
    manager.titleBGM = Clip("titleBGM");
    manager.gameBGM = Clip("gameBGM");
    manager.buttonSE = Clip("buttonSE");
    manager.showStageSelectSE = Clip("showStageSelectSE");
    manager.stageSelectSE = Clip("stageSelectSE");
    manager.stageStartSE = Clip("stageStartSE");
    manager.characterClickSE = Clip("characterClickSE");
    manager.characterBackSE = Clip("characterBackSE");
    manager.elevatorChimeSE = Clip("elevatorChimeSE");
    manager.elevatorJustChimeSE = Clip("elevatorJustChimeSE");
    manager.elevatorOverAlertSE = Clip("elevatorOverAlertSE");
    manager.moveSE = Clip("moveSE");
    manager.pageSE = Clip("pageSE");
    manager.clearSE = Clip("clearSE");
  }

  std::optional<GameServices> services_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace liftload::testing
