/*
 * Builds a playable game scene in code, drives it as a player would, and reads back what came out.
 * The constructor starts the services and then creates the objects, with later builders using
 * pointers that earlier ones stored. Input helpers turn world points into screen points through
 * the main camera and inject pointer events, which take effect as frames are stepped. Other
 * helpers skip the input and call the stage controller or the elevators directly. Results are read
 * from the recorded audio, the files in the test's own directory and the texts in the scene.
 */
#include "stage/stage_test_scene.h"

#include <fmt/format.h>

#include <regex>
#include <sstream>

#include "data/user_data.h"
#include "demo/demo_controller.h"
#include "platform/analytics_client.h"
#include "platform/audio_source.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/physics_raycaster.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/stage_button.h"
#include "screens/stage_select_controller.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "services/localize.h"
#include "stage/character.h"
#include "stage/character_generator.h"
#include "stage/elevator.h"
#include "stage/recording_ad_controller.h"
#include "stage/stage_catalogue.h"
#include "stage/stage_controller.h"

namespace liftload::testing {

namespace {

// With slabs 1.8 wide, this leaves a gap of 0.2 between neighbours.
constexpr float ELEVATOR_SPACING = 2.0f;
constexpr float ELEVATOR_Z = 6.0f;
// The elevators' floor: a slab on which riders stand, so that taps reach the riders above it
// and drops near the floor find it.
const glm::vec3 ELEVATOR_SLAB_SIZE{1.8f, 0.2f, 2.6f};
// Half the slab's height, so the slab spans y 0 to 0.2. Along z it runs from -2.1 to 0.5 around
// the elevator's origin, so most of it lies on the camera's side.
const glm::vec3 ELEVATOR_SLAB_CENTER{0.0f, 0.1f, -0.8f};
// Serves as both collider and visible mesh, so a tap on the drawn body hits the collider. Both are
// raised by half the height, 0.8, which puts the character's origin at its feet.
const glm::vec3 CHARACTER_BOX{0.8f, 1.6f, 0.8f};

GameObject& Child(Scene& scene, const std::string& name, GameObject& parent) {
  return scene.CreateObject(name, &parent);
}

Text& AddText(Scene& scene, const std::string& name, GameObject& parent) {
  GameObject& object = Child(scene, name, parent);
  RectTransform::Of(object).Place({0.5f, 0.5f}, {600.0f, 100.0f});
  return object.AddComponent<Text>();
}

// Panels start hidden; a panel that must show from the start has to be activated by the caller.
GameObject& AddPanel(Scene& scene, const std::string& name, GameObject& parent) {
  GameObject& panel = Child(scene, name, parent);
  RectTransform::Of(panel).Stretch();
  panel.SetActive(false);
  return panel;
}

// Returns a recipe, not an object. The class and index are captured by value, so it can run long
// after this call and more than once, and each run makes its own mesh. Class 2 with index 1 gives
// a body named "Model2_1".
Scene::Template CharacterModel(int weightClass, int index) {
  return [weightClass, index](GameObject& root) {
    Scene& scene = root.scene();
    root.layer = Layers::Character;
    root.AddComponent<BoxCollider>(CHARACTER_BOX, glm::vec3(0.0f, CHARACTER_BOX.y * 0.5f, 0.0f));
    GameObject& body = scene.CreateObject(fmt::format("Model{}_{}", weightClass, index), &root);
    body.transform().localPosition = glm::vec3(0.0f, CHARACTER_BOX.y * 0.5f, 0.0f);
    body.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box(CHARACTER_BOX)));
  };
}

// Used as a template too. The label is left inactive, so it stays hidden until something activates
// it.
void WeightLabel(GameObject& root) {
  RectTransform::Of(root).Place({0.5f, 0.5f}, {160.0f, 64.0f});
  root.AddComponent<Text>();
  root.SetActive(false);
}

// Silent samples are enough here, because the tests tell clips apart by the name that the
// recording keeps.
std::shared_ptr<const AudioClip> NamedClip(const std::string& name) {
  return std::make_shared<const AudioClip>(name, std::vector<float>(441, 0.0f));
}

}  // namespace

// The fixed seed and the fixed clock make runs repeatable.
StageTestScene::StageTestScene(glm::ivec2 screen, const std::string& language) {
  device.SetScreenSize(screen);
  GameServicesDescription description;
  description.dataDir = dir.Path();
  description.externalDir = "";
  description.prefsFileName = "";  // kept in memory
  description.language = language;
  description.seed = 20261223u;
  // Gives the same moment on each call, so time read through this clock stands still however many
  // frames are stepped.
  description.clock = [] {
    return *DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, DateTimeKind::LOCAL, 540);
  };
  description.audio = audio;
  // Must agree with the number of templates that BuildGameController puts in each weight class's
  // list.
  description.modelCounts = [] {
    std::array<int, UserData::WEIGHT_CLASSES> counts{};
    counts.fill(MODELS_PER_CLASS);
    return counts;
  };
  services_.emplace(description);

  Scene& scene = engine.scene();
  // The order of the builders matters: the canvas takes uiCamera from BuildCameras, the elevators
  // need the root of their load labels, and BuildGameController copies the pointers to the
  // elevators, the panels and the stage select, so it has to come after them.
  scene.BeginBuild();
  BuildCameras();
  BuildFloor();
  GameObject& canvasObject = scene.CreateObject("Canvas");
  RectTransform::Of(canvasObject);
  canvas = &canvasObject.AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = uiCamera;
  GameObject& labels = Child(scene, "Characters", canvasObject);
  RectTransform::Of(labels).Stretch();
  GameObject& loadLabels = Child(scene, "LoadLabels", canvasObject);
  RectTransform::Of(loadLabels).Stretch();
  BuildElevators(loadLabels);
  BuildPanels(canvasObject);
  BuildStageSelect(canvasObject);
  BuildAudio();
  BuildGameController();
  ads = &scene.CreateObject("AdController").AddComponent<RecordingAdController>();
  eventSystem = &scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  scene.EndBuild();
}

// Ends the services explicitly, while the other members still exist: a destructor's body runs
// before any member is destroyed.
StageTestScene::~StageTestScene() {
  services_.reset();
}

void StageTestScene::BuildCameras() {
  Scene& scene = engine.scene();
  GameObject& main = scene.CreateObject("MainCamera");
  main.tag = "MainCamera";
  main.transform().SetPosition({0.0f, 12.0f, -10.0f});
  main.transform().LookAt({0.0f, 0.0f, 3.0f});
  mainCamera = &main.AddComponent<Camera>();
  mainCamera->fieldOfView = 70.0f;
  // Sits on the main camera, the same one ScreenPoint projects with, so that a projected world
  // point and the ray cast from it match.
  raycaster = &main.AddComponent<PhysicsRaycaster>();

  GameObject& ui = scene.CreateObject("UICamera");
  ui.tag = "UICamera";
  uiCamera = &ui.AddComponent<Camera>();
  uiCamera->depth = 1;
  // The UI goes over the main camera's picture, which clearing the colour would wipe out.
  uiCamera->clearColor = false;
}

void StageTestScene::BuildFloor() {
  floor = &engine.scene().CreateObject("Floor");
  floor->layer = Layers::Floor;
  floor->transform().SetPosition({0.0f, 0.0f, 2.0f});
  // Centred 0.1 below the origin with a height of 0.2, so its top is at y 0. It also runs beneath
  // the elevators, whose slabs rise 0.2 above it.
  floor->AddComponent<BoxCollider>(glm::vec3(40.0f, 0.2f, 40.0f), glm::vec3(0.0f, -0.1f, 0.0f));
}

void StageTestScene::BuildElevators(GameObject& labels) {
  Scene& scene = engine.scene();
  for (int i = 0; i < 6; ++i) {
    GameObject& object = scene.CreateObject(fmt::format("Elevator{}", i));
    object.tag = "Elevator";
    object.layer = Layers::Elevator;
    // Centres the row of six on x 0: index 0 stands at -5, index 5 at 5.
    float x = (static_cast<float>(i) - 2.5f) * ELEVATOR_SPACING;
    object.transform().SetPosition({x, 0.0f, ELEVATOR_Z});
    object.AddComponent<BoxCollider>(ELEVATOR_SLAB_SIZE, ELEVATOR_SLAB_CENTER);
    GameObject& mesh = Child(scene, "Mesh", object);
    mesh.transform().localPosition = ELEVATOR_SLAB_CENTER;
    mesh.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box(ELEVATOR_SLAB_SIZE)));

    GameObject& label = Child(scene, fmt::format("LoadLabel{}", i), labels);
    RectTransform& hud = RectTransform::Of(label);
    hud.Place({0.5f, 0.5f}, {300.0f, 80.0f});
    AddText(scene, "Text", label);

    Elevator& elevator = object.AddComponent<Elevator>();
    // Only the label's rectangle is handed over. textHUD is not set here, which is why LoadLabel
    // and LoadLabelColor allow for it being unset.
    elevator.hud = &hud;
    elevators[static_cast<size_t>(i)] = &elevator;
  }
}

// The object names are part of the contract: tests look panels and texts up by name and path, such
// as "ButtonNextStage/Text", so renaming one breaks them.
void StageTestScene::BuildPanels(GameObject& root) {
  Scene& scene = engine.scene();
  stageUI = &AddPanel(scene, "StageUI", root);
  AddText(scene, "TextStage", *stageUI);

  stageClearUI = &AddPanel(scene, "StageClearUI", root);
  AddText(scene, "TextStageClear", *stageClearUI);
  GameObject& coins = Child(scene, "Coins", *stageClearUI);
  RectTransform::Of(coins).Place({0.5f, 0.5f}, {600.0f, 100.0f});
  AddText(scene, "Text", coins);
  GameObject& next = Child(scene, "ButtonNextStage", *stageClearUI);
  RectTransform::Of(next).Place({0.5f, 0.3f}, {500.0f, 140.0f});
  next.AddComponent<Button>();
  AddText(scene, "Text", next);

  breakUI = &AddPanel(scene, "BreakUI", root);
  AddText(scene, "TextClear", *breakUI);
  AddText(scene, "TextEnjoy", *breakUI);
}

void StageTestScene::BuildStageSelect(GameObject& root) {
  Scene& scene = engine.scene();
  stageSelectUI = &AddPanel(scene, "StageSelectUI", root);
  // Undoes AddPanel's default, as this panel is to be visible from the start.
  stageSelectUI->SetActive(true);
  Child(scene, "ButtonLeft", *stageSelectUI);
  Child(scene, "ButtonRight", *stageSelectUI);
  GameObject& buttons = Child(scene, "StageButtons", *stageSelectUI);
  // Shared by the original button below and by the controller, so buttons made from the template
  // get the same components as the original.
  Scene::Template buttonTemplate = [](GameObject& button) {
    RectTransform::Of(button).Place({0.5f, 0.5f}, {150.0f, 150.0f});
    button.AddComponent<Button>();
    button.AddComponent<StageButton>();
  };
  GameObject& original = scene.CreateObject("StageButton", &buttons);
  buttonTemplate(original);

  // Created beside the panel and not inside it, so hiding the panel leaves the controller's own
  // object active.
  GameObject& object = scene.CreateObject("StageSelect", &root);
  stageSelect = &object.AddComponent<StageSelectController>();
  stageSelect->stageSelectUI = stageSelectUI;
  stageSelect->rootOfStageButtons = &buttons;
  stageSelect->originalStageButton = original.GetComponent<StageButton>();
  stageSelect->stageButtonTemplate = buttonTemplate;
}

void StageTestScene::BuildAudio() {
  Scene& scene = engine.scene();
  GameObject& object = scene.CreateObject("AudioManager");
  audioManager = &object.AddComponent<AudioManager>();
  // The names "music" and "effects" are the keys by which Music() and Effects() pick plays out of
  // the recording.
  AudioSource& music = object.AddComponent<AudioSource>("music");
  music.loop = true;
  object.AddComponent<AudioSource>("effects");
  AudioManager& m = *audioManager;
  // Each clip is named after the field that holds it, so a test can expect a sound by its field
  // name.
  m.titleBGM = NamedClip("titleBGM");
  m.gameBGM = NamedClip("gameBGM");
  m.buttonSE = NamedClip("buttonSE");
  m.showStageSelectSE = NamedClip("showStageSelectSE");
  m.stageSelectSE = NamedClip("stageSelectSE");
  m.stageStartSE = NamedClip("stageStartSE");
  m.characterClickSE = NamedClip("characterClickSE");
  m.characterBackSE = NamedClip("characterBackSE");
  m.elevatorChimeSE = NamedClip("elevatorChimeSE");
  m.elevatorJustChimeSE = NamedClip("elevatorJustChimeSE");
  m.elevatorOverAlertSE = NamedClip("elevatorOverAlertSE");
  m.moveSE = NamedClip("moveSE");
  m.pageSE = NamedClip("pageSE");
  m.clearSE = NamedClip("clearSE");
}

void StageTestScene::BuildGameController() {
  Scene& scene = engine.scene();
  GameObject& object = scene.CreateObject("GameController");
  object.tag = "GameController";
  stageController = &object.AddComponent<StageController>();
  generator = &object.AddComponent<CharacterGenerator>();
  demo = &object.AddComponent<DemoController>();

  stageController->stageSelectController = stageSelect;
  stageController->stageUI = stageUI;
  stageController->stageClearUI = stageClearUI;
  stageController->breakUI = breakUI;
  for (size_t i = 0; i < elevators.size(); ++i) {
    stageController->elevators[i] = elevators[i];
  }

  generator->canvas = &canvas->rectTransform();
  generator->characterLabelTemplate = WeightLabel;
  // The position in this array is the weight class, so the order must not change: class 0 fills
  // characterModels20, class 2 fills characterModels50 and class 7 fills characterModels120.
  std::array<std::vector<Scene::Template>*, CharacterGenerator::WEIGHT_CLASSES> lists = {
      &generator->characterModels20,  &generator->characterModels40, &generator->characterModels50,
      &generator->characterModels60,  &generator->characterModels70, &generator->characterModels80,
      &generator->characterModels100, &generator->characterModels120};
  for (int k = 0; k < CharacterGenerator::WEIGHT_CLASSES; ++k) {
    for (int i = 0; i < MODELS_PER_CLASS; ++i) {
      lists[static_cast<size_t>(k)]->push_back(CharacterModel(k, i));
    }
  }
}

// ---- time ----

void StageTestScene::Frame() {
  engine.Step();
}

void StageTestScene::Advance(float seconds) {
  int frames = static_cast<int>(std::ceil(seconds / device.step()));
  for (int i = 0; i < frames; ++i) {
    Frame();
  }
}

// ---- input ----

glm::vec2 StageTestScene::ScreenPoint(const glm::vec3& world) const {
  return glm::vec2(mainCamera->WorldToScreenPoint(world));
}

// Press and release go into separate frames, so the game gets a step with the pointer down before
// it comes up. A tap therefore costs two frames of game time.
void StageTestScene::Tap(glm::vec2 screen) {
  device.InjectPointer({PointerEvent::Type::Down, screen});
  Frame();
  device.InjectPointer({PointerEvent::Type::Up, screen});
  Frame();
}

// Takes eight frames: the press, six moves and the release. The moves are evenly spaced and the
// last one is already at the target, so from x 100 to x 400 they land on 150, 200 and so on up to
// 400, and the release adds no jump.
void StageTestScene::Drag(glm::vec2 from, glm::vec2 to) {
  device.InjectPointer({PointerEvent::Type::Down, from});
  Frame();
  constexpr int STEPS = 6;
  for (int i = 1; i <= STEPS; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(STEPS);
    device.InjectPointer({PointerEvent::Type::Move, glm::mix(from, to, t)});
    Frame();
  }
  device.InjectPointer({PointerEvent::Type::Up, to});
  Frame();
}

// Aims at the middle of the body, 0.8 above the feet.
void StageTestScene::TapCharacter(const Character& character) {
  glm::vec3 at = character.transform().position();
  Tap(ScreenPoint(at + glm::vec3(0.0f, CHARACTER_BOX.y * 0.5f, 0.0f)));
}

void StageTestScene::TapElevator(int index) {
  glm::vec3 at = elevators[static_cast<size_t>(index)]->transform().position();
  // The front edge of the elevator's floor, in front of every row of riders.
  float front = ELEVATOR_SLAB_CENTER.z - ELEVATOR_SLAB_SIZE.z * 0.5f + 0.2f;
  // The front edge is at z -2.1 from the elevator, so the point is at -1.9, just inside it, on the
  // slab's top.
  Tap(ScreenPoint({at.x, ELEVATOR_SLAB_SIZE.y, at.z + front}));
}

void StageTestScene::DragCharacterTo(const Character& character, glm::vec2 screen) {
  glm::vec3 at = character.transform().position();
  Drag(ScreenPoint(at + glm::vec3(0.0f, CHARACTER_BOX.y * 0.5f, 0.0f)), screen);
}

void StageTestScene::DragCharacterToElevator(const Character& character, int index) {
  DragCharacterTo(character, ElevatorDropPoint(index));
}

void StageTestScene::DragCharacterToFloor(const Character& character) {
  DragCharacterTo(character, FloorPoint());
}

// The point is at floor height below the middle of the slab. Seen from the main camera, the line
// to it enters through the slab's top, so the elevator is met before the floor.
glm::vec2 StageTestScene::ElevatorDropPoint(int index) const {
  glm::vec3 at = elevators[static_cast<size_t>(index)]->transform().position();
  return ScreenPoint({at.x, 0.0f, at.z + ELEVATOR_SLAB_CENTER.z});
}

// Lies well in front of the elevators, whose slabs begin at z 3.9.
glm::vec2 StageTestScene::FloorPoint() const {
  return ScreenPoint({0.0f, 0.0f, 2.0f});
}

// ---- the stage ----

void StageTestScene::OpenStageFromSelect(int stage) {
  // Takes the route of a click on a stage button but steps no frames, so the caller has to advance
  // the time itself.
  stageSelect->OnClickStageButton(stage);
}

// Skips the stage select. The title demo must have started before it can be ended, hence the frame
// first. The stage has to be one the catalogue knows, since the lookup's result is used without a
// check.
void StageTestScene::StartStageNow(int stage) {
  Frame();  // the scene's first frame starts the title demo
  demo->EndDemo();
  std::optional<StageParameters> parameters = StageCatalogue::Lookup(stage);
  stageController->StartStage(parameters->stage, parameters->nElevators, parameters->nCharacters,
                              parameters->decimals);
  // Runs slightly past the walk, so the caller gets the stage after the walking time is over.
  Advance(StageController::WALK_TIME + 0.1f);
}

// Boards everyone without any pointer input, then asks for the check once, after the last
// character is in. Each answer must be a valid elevator index.
void StageTestScene::SolveByAnswers() {
  for (Character* character : Characters()) {
    elevators[static_cast<size_t>(character->answer)]->AddCharacter(character, false);
  }
  stageController->CheckAnswer();
}

// Keeps the stage's own order, so positions match the indices used by SetPuzzle. Without a stage
// the list is empty. The pointers are borrowed, and an entry can be null, which FloorCharacters
// filters out.
std::vector<Character*> StageTestScene::Characters() const {
  std::vector<Character*> found;
  if (stageController->characters) {
    for (const Ref<Character>& character : *stageController->characters) {
      found.push_back(character.get());
    }
  }
  return found;
}

std::vector<Character*> StageTestScene::FloorCharacters() const {
  std::vector<Character*> found;
  for (Character* character : Characters()) {
    if (character != nullptr && !character->elevator) {
      found.push_back(character);
    }
  }
  return found;
}

// Overrides the numbers of a stage that is already running. Surplus weights are ignored, and
// characters without a new weight keep theirs. The characters' answers are not rewritten here, so
// SolveByAnswers would still follow the earlier ones. Pass no more capacities than there are
// elevators, because nElevators takes their full count.
void StageTestScene::SetPuzzle(const std::vector<float>& weights,
                               const std::vector<float>& capacities) {
  std::vector<Character*> characters = Characters();
  for (size_t i = 0; i < characters.size() && i < weights.size(); ++i) {
    characters[i]->weight = weights[i];
  }
  stageController->nElevators = static_cast<int>(capacities.size());
  for (size_t j = 0; j < elevators.size(); ++j) {
    if (j < capacities.size()) {
      elevators[j]->Init(stageController, capacities[j]);
    } else {
      // Elevators beyond the puzzle are detached from the controller: with two capacities,
      // elevators 2 to 5 end up here.
      elevators[j]->Init(nullptr, 0.0f);
    }
  }
}

// ---- what came out ----

std::vector<std::string> StageTestScene::Effects() const {
  std::vector<std::string> clips;
  for (const RecordingAudioOutput::Event& play : audio->PlaysOn("effects")) {
    clips.push_back(play.clip);
  }
  return clips;
}

std::vector<std::string> StageTestScene::Music() const {
  std::vector<std::string> clips;
  for (const RecordingAudioOutput::Event& play : audio->PlaysOn("music")) {
    clips.push_back(play.clip);
  }
  return clips;
}

// Drops the record of both sources, music as well as effects, so that later checks see only what
// follows.
void StageTestScene::ClearSounds() {
  audio->Clear();
}

std::vector<std::string> StageTestScene::AnalyticsEvents() const {
  // Events still waiting in the client have to reach the file before it is read.
  AnalyticsClient::Flush();
  std::istringstream lines(ReadFile(dir.File(AnalyticsClient::FILE_NAME)));
  std::vector<std::string> names;
  // The raw string needs its own delimiter, because the pattern itself contains a closing bracket
  // followed by a quote, which would end a plain one. The pattern allows no space after the colon.
  const std::regex name(R"re("name":"([^"]*)")re");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    // Takes the first name on each line and skips lines without one, so a line holding
    // "name":"start" adds start.
    if (std::regex_search(line, match, name)) {
      names.push_back(match[1]);
    }
  }
  return names;
}

std::string StageTestScene::RecordFile() const {
  return ReadFile(dir.File(UserData::FILE_NAME));
}

std::string StageTestScene::LoadLabel(int index) const {
  const Elevator& elevator = *elevators[static_cast<size_t>(index)];
  return elevator.textHUD ? elevator.textHUD->text : "";
}

glm::vec4 StageTestScene::LoadLabelColor(int index) const {
  const Elevator& elevator = *elevators[static_cast<size_t>(index)];
  // No real colour has negative channels, so a missing label cannot pass for an expected colour.
  return elevator.textHUD ? elevator.textHUD->color : glm::vec4(-1.0f);
}

// The path is relative to the panel, which must not be null. The marker text sets a missing object
// or a missing Text component apart from a text that is merely empty.
std::string StageTestScene::TextOf(GameObject* panel, const std::string& path) const {
  GameObject* object = panel->Find(path);
  Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
  return text != nullptr ? text->text : "<none>";
}

}  // namespace liftload::testing
