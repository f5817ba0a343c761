#include "content/game_scene.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "content/character_model_catalogue.h"
#include "content/debug_layout.h"
#include "content/hint_layout.h"
#include "content/pause_layout.h"
#include "content/sound_panel_layout.h"
#include "content/stage_layout.h"
#include "content/stage_select_layout.h"
#include "content/title_layout.h"
#include "content/ui_style.h"
#include "demo/demo_controller.h"
#include "platform/app_info.h"
#include "platform/audio_source.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/physics_raycaster.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "screens/debug_controller.h"
#include "screens/hint_controller.h"
#include "screens/pause_controller.h"
#include "screens/stage_button.h"
#include "screens/stage_select_controller.h"
#include "screens/title_controller.h"
#include "services/ad_controller.h"
#include "services/audio_manager.h"
#include "services/audio_synth.h"
#include "services/localize.h"
#include "stage/character_generator.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

// ---- the stage set: floor, elevators, camera ----

constexpr glm::vec3 CAMERA_POSITION{0.0f, 15.0f, -11.0f};
constexpr glm::vec3 CAMERA_TARGET{0.0f, 0.0f, 3.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 62.0f;

// Two rows of three across the top of the view; the riders stand in front of each elevator's
// position, towards the camera.
constexpr std::array<glm::vec3, GameScene::ELEVATOR_COUNT> ELEVATOR_POSITIONS = {
    glm::vec3(-4.8f, 0.0f, 8.5f), glm::vec3(0.0f, 0.0f, 8.5f), glm::vec3(4.8f, 0.0f, 8.5f),
    glm::vec3(-4.8f, 0.0f, 4.5f), glm::vec3(0.0f, 0.0f, 4.5f), glm::vec3(4.8f, 0.0f, 4.5f)};
// The plate a load label measures the riders' area by (its bounds plus the elevator's margins).
constexpr glm::vec3 ELEVATOR_PLATE{2.0f, 0.16f, 3.0f};
constexpr glm::vec3 ELEVATOR_CAR{3.6f, 0.1f, 3.0f};
constexpr float ELEVATOR_AREA_CENTER_Z = -1.0f;  // the car reaches towards the camera
constexpr float ELEVATOR_WALL_HEIGHT = 1.4f;

constexpr glm::vec4 FLOOR_COLOR{0.93f, 0.89f, 0.8f, 1.0f};
constexpr glm::vec4 PLATE_COLOR{0.72f, 0.76f, 0.82f, 1.0f};
constexpr glm::vec4 CAR_COLOR{0.86f, 0.9f, 0.95f, 1.0f};
constexpr glm::vec4 WALL_COLOR{0.55f, 0.68f, 0.85f, 1.0f};

std::shared_ptr<const Mesh> Shared(Mesh mesh) {
  mesh.RecalculateBounds();
  return std::make_shared<const Mesh>(std::move(mesh));
}

glm::mat4 At(const glm::vec3& offset) {
  return glm::translate(glm::mat4(1.0f), offset);
}

GameObject& MeshPart(GameObject& parent, const std::string& name, Mesh mesh,
                     const glm::vec3& offset, const glm::vec4& color) {
  GameObject& part = parent.scene().CreateObject(name, &parent);
  part.transform().localPosition = offset;
  part.AddComponent<MeshRenderer>(Shared(std::move(mesh)), color);
  return part;
}

void BuildFloor(Scene& scene) {
  GameObject& floor = scene.CreateObject("Floor");
  floor.layer = Layers::Floor;
  floor.tag = "Floor";
  floor.AddComponent<BoxCollider>(glm::vec3(40.0f, 0.2f, 40.0f), glm::vec3(0.0f, -0.1f, 0.0f));
  floor.AddComponent<MeshRenderer>(Shared(Mesh::Plane({40.0f, 40.0f})), FLOOR_COLOR);
}

Elevator& BuildElevator(Scene& scene, int index, Ref<RectTransform> loadLabel) {
  GameObject& object = scene.CreateObject("Elevator" + std::to_string(index));
  object.tag = "Elevator";
  object.layer = Layers::Elevator;
  object.transform().localPosition = ELEVATOR_POSITIONS[static_cast<size_t>(index)];
  const glm::vec3 areaCenter{0.0f, 0.0f, ELEVATOR_AREA_CENTER_Z};
  object.AddComponent<BoxCollider>(glm::vec3(ELEVATOR_CAR.x, 0.2f, ELEVATOR_CAR.z),
                                   areaCenter + glm::vec3(0.0f, 0.1f, 0.0f));
  MeshPart(object, "Plate", Mesh::Box(ELEVATOR_PLATE),
           areaCenter + glm::vec3(0.0f, ELEVATOR_PLATE.y * 0.5f, 0.0f), PLATE_COLOR);
  MeshPart(object, "Car", Mesh::Box(ELEVATOR_CAR),
           areaCenter + glm::vec3(0.0f, ELEVATOR_CAR.y * 0.5f, 0.0f), CAR_COLOR);
  MeshPart(object, "Wall", Mesh::Box({ELEVATOR_CAR.x, ELEVATOR_WALL_HEIGHT, 0.2f}),
           {0.0f, ELEVATOR_WALL_HEIGHT * 0.5f, ELEVATOR_AREA_CENTER_Z + ELEVATOR_CAR.z * 0.5f},
           WALL_COLOR);
  Elevator& elevator = object.AddComponent<Elevator>();
  elevator.hud = loadLabel;
  // Hidden until a stage gives it a capacity.
  object.SetActive(false);
  return elevator;
}

Camera& BuildMainCamera(Scene& scene) {
  GameObject& object = scene.CreateObject("Main Camera");
  object.tag = "MainCamera";
  object.transform().localPosition = CAMERA_POSITION;
  object.transform().LookAt(CAMERA_TARGET);
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = CAMERA_FIELD_OF_VIEW;
  camera.depth = 0;
  object.AddComponent<PhysicsRaycaster>().eventMask = Layers::Mask(Layers::Floor) |
                                                      Layers::Mask(Layers::Elevator) |
                                                      Layers::Mask(Layers::Character);
  return camera;
}

Camera& BuildUICamera(Scene& scene) {
  GameObject& object = scene.CreateObject("UI Camera");
  object.tag = "UICamera";
  Camera& camera = object.AddComponent<Camera>();
  camera.orthographic = true;
  camera.clearColor = false;
  camera.depth = 1;
  return camera;
}

// ---- character models: a capsule per model, wider by weight class ----

constexpr std::array<glm::vec4, 6> MODEL_COLORS = {
    glm::vec4(0.95f, 0.45f, 0.4f, 1.0f), glm::vec4(0.35f, 0.65f, 0.95f, 1.0f),
    glm::vec4(0.45f, 0.8f, 0.5f, 1.0f),  glm::vec4(0.95f, 0.75f, 0.3f, 1.0f),
    glm::vec4(0.7f, 0.5f, 0.9f, 1.0f),   glm::vec4(0.95f, 0.6f, 0.8f, 1.0f)};

Scene::Template ModelTemplate(int weightClass, int model) {
  const float radius = 0.24f + 0.035f * static_cast<float>(weightClass);
  const glm::vec4 color = MODEL_COLORS[static_cast<size_t>(model) % MODEL_COLORS.size()];
  std::shared_ptr<const Mesh> body = Shared([&] {
    Mesh mesh;
    mesh.Append(Mesh::Capsule(radius, 1.2f), At({0.0f, 0.6f, 0.0f}), color);
    mesh.Append(Mesh::Sphere(0.22f), At({0.0f, 1.45f, 0.0f}), {1.0f, 0.86f, 0.72f, 1.0f});
    return mesh;
  }());
  return [body, radius](GameObject& root) {
    root.layer = Layers::Character;
    root.AddComponent<BoxCollider>(glm::vec3(radius * 2.4f, 1.7f, radius * 2.4f),
                                   glm::vec3(0.0f, 0.85f, 0.0f));
    GameObject& part = root.scene().CreateObject("Body", &root);
    part.layer = Layers::Character;
    MeshRenderer& renderer = part.AddComponent<MeshRenderer>(body);
    renderer.castsShadowBlob = true;
  };
}

void FillModelLists(CharacterGenerator& generator) {
  std::array<std::vector<Scene::Template>*, CharacterModelCatalogue::WEIGHT_CLASSES> lists = {
      &generator.characterModels20,  &generator.characterModels40, &generator.characterModels50,
      &generator.characterModels60,  &generator.characterModels70, &generator.characterModels80,
      &generator.characterModels100, &generator.characterModels120};
  const std::array<int, CharacterModelCatalogue::WEIGHT_CLASSES> counts =
      CharacterModelCatalogue::Counts();
  for (int c = 0; c < CharacterModelCatalogue::WEIGHT_CLASSES; ++c) {
    for (int m = 0; m < counts[static_cast<size_t>(c)]; ++m) {
      lists[static_cast<size_t>(c)]->push_back(ModelTemplate(c, m));
    }
  }
}

// ---- services ----

// Rendering the music takes a moment; every scene of the process shares one set of clips.
const AudioManager& SynthesisedClips() {
  static const std::unique_ptr<AudioManager> clips = [] {
    auto holder = std::make_unique<AudioManager>();
    AudioSynth::AssignClips(*holder);
    return holder;
  }();
  return *clips;
}

void CopyClips(const AudioManager& from, AudioManager& to) {
  to.titleBGM = from.titleBGM;
  to.gameBGM = from.gameBGM;
  to.buttonSE = from.buttonSE;
  to.showStageSelectSE = from.showStageSelectSE;
  to.stageSelectSE = from.stageSelectSE;
  to.stageStartSE = from.stageStartSE;
  to.characterClickSE = from.characterClickSE;
  to.characterBackSE = from.characterBackSE;
  to.elevatorChimeSE = from.elevatorChimeSE;
  to.elevatorJustChimeSE = from.elevatorJustChimeSE;
  to.elevatorOverAlertSE = from.elevatorOverAlertSE;
  to.moveSE = from.moveSE;
  to.pageSE = from.pageSE;
  to.clearSE = from.clearSE;
}

AudioManager& BuildAudioManager(Scene& scene, const SoundPanelLayout::Built& panel) {
  GameObject& object = scene.CreateObject("AudioManager");
  // The sources come first: the manager takes them when it wakes.
  AudioSource& music = object.AddComponent<AudioSource>("music");
  music.loop = true;
  object.AddComponent<AudioSource>("effects");
  AudioManager& manager = object.AddComponent<AudioManager>();
  CopyClips(SynthesisedClips(), manager);
  manager.soundUI = panel.soundUI;
  manager.textMusic = panel.textMusic;
  manager.textEffect = panel.textEffect;
  return manager;
}

Canvas& BuildCanvas(Scene& scene, Camera& uiCamera) {
  GameObject& object = scene.CreateObject("Canvas");
  object.layer = Layers::UI;
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.renderMode = RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = uiCamera;
  RectTransform::Of(object);
  return canvas;
}

// ---- bindings ----

// Calls a method of a component when the button is pressed, unless the component is gone.
template <class T>
void Bind(const Ref<Button>& button, Ref<T> target, void (T::*method)()) {
  button->onClick.AddListener([target, method] {
    if (T* object = target.get()) {
      (object->*method)();
    }
  });
}

void Bind(const Ref<Button>& button, std::function<void()> action) {
  button->onClick.AddListener(std::move(action));
}

void BindTitle(const TitleLayout::Built& title, Ref<TitleController> controller,
               Ref<AudioManager> audio) {
  Bind(title.buttonStart, controller, &TitleController::OnClickStart);
  Bind(title.buttonConfig, controller, &TitleController::OnClickConfig);
  Bind(title.buttonConfigOK, controller, &TitleController::OnClickConfigOK);
  Bind(title.buttonInfo, controller, &TitleController::OnClickInfo);
  Bind(title.buttonInfoOK, controller, &TitleController::OnClickInfoOK);
  // Both toggles are in one group: the pounds toggle changes once on every switch.
  title.toggleLB->onValueChanged.AddListener([controller](bool) {
    if (controller) {
      controller->OnValueChangeToggleUnit();
    }
  });
  Ref<GameObject> titleUI = title.titleUI;
  Bind(title.buttonSound, [audio, titleUI] {
    if (audio) {
      audio->OnClickSound(titleUI);
    }
  });
}

void BindStageSelect(const StageSelectLayout::Built& screen, Ref<StageSelectController> controller,
                     Ref<AudioManager> audio) {
  Bind(screen.buttonLeft, [controller] {
    if (controller) {
      controller->OnClickPageButton(-1);
    }
  });
  Bind(screen.buttonRight, [controller] {
    if (controller) {
      controller->OnClickPageButton(+1);
    }
  });
  Bind(screen.buttonTitle, controller, &StageSelectController::OnClickTitle);
  Ref<GameObject> stageSelectUI = screen.stageSelectUI;
  Bind(screen.buttonSound, [audio, stageSelectUI] {
    if (audio) {
      audio->OnClickSound(stageSelectUI);
    }
  });
}

void BindStage(const StageLayout::Panels& panels, const TitleLayout::Built& title,
               Ref<StageController> stage) {
  Bind(panels.buttonNextStage, stage, &StageController::OnClickNextStage);
  Bind(panels.buttonStageSelect, [stage] {
    if (stage) {
      AudioManager::PlayButtonSE();
      stage->ReturnToStageSelect();
    }
  });
  for (const Ref<Button>& button :
       {panels.buttonReview, panels.buttonBreakReview, title.buttonReview}) {
    Bind(button, stage, &StageController::OnClickReview);
  }
  for (const Ref<Button>& button :
       {panels.buttonShare, panels.buttonBreakShare, title.buttonShare}) {
    Bind(button, stage, &StageController::OnClickShare);
  }
  for (const Ref<Button>& button : {panels.buttonApps, panels.buttonBreakApps, title.buttonApps}) {
    Bind(button, stage, &StageController::OnClickApps);
  }
  // The milestone panel stays over the result until the player closes it.
  Ref<GameObject> breakUI = panels.breakUI;
  Bind(panels.buttonBreakClose, [breakUI] {
    AudioManager::PlayButtonSE();
    if (breakUI) {
      breakUI->SetActive(false);
    }
  });
}

void BindSoundPanel(const SoundPanelLayout::Built& panel, Ref<AudioManager> audio) {
  Bind(panel.buttonMusic, audio, &AudioManager::ToggleMuteBGM);
  Bind(panel.buttonEffect, audio, &AudioManager::ToggleMuteSE);
  Bind(panel.buttonOK, audio, &AudioManager::OnClickOK);
}

std::string VersionText() {
  std::string text = Localize::GetString("VERSION").value_or("%1");
  const std::string version = AppInfo::VersionName();
  for (size_t at = text.find("%1"); at != std::string::npos;
       at = text.find("%1", at + version.size())) {
    text.replace(at, 2, version);
  }
  return text;
}

}  // namespace

GameScene::Built GameScene::Build(Engine& engine, const GameSceneOptions& options) {
  Scene& scene = engine.scene();
  scene.BeginBuild();
  Built built;

  Camera& mainCamera = BuildMainCamera(scene);
  Camera& uiCamera = BuildUICamera(scene);
  built.mainCamera = mainCamera;
  built.uiCamera = uiCamera;
  BuildFloor(scene);

  Canvas& canvas = BuildCanvas(scene, uiCamera);
  built.canvas = canvas;
  GameObject& canvasObject = canvas.gameObject();
  const StageLayout::Labels labels = StageLayout::BuildLabels(canvasObject);
  const TitleLayout::Built title = TitleLayout::Build(canvasObject);
  const StageSelectLayout::Built stageSelect = StageSelectLayout::Build(canvasObject);
  const StageLayout::Panels stagePanels = StageLayout::BuildPanels(canvasObject);
  const PauseLayout::Panel pausePanel = PauseLayout::Build(canvasObject);
  const HintLayout::Panel hintPanel = HintLayout::Build(canvasObject);
  const SoundPanelLayout::Built soundPanel = SoundPanelLayout::Build(canvasObject);
  title.textVersion->text = VersionText();

  for (int i = 0; i < ELEVATOR_COUNT; ++i) {
    built.elevators[static_cast<size_t>(i)] =
        BuildElevator(scene, i, labels.loadLabels[static_cast<size_t>(i)]);
  }

  // The dispatcher wakes before the stage controller, which takes it when it wakes.
  built.eventSystem = scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  AudioManager& audio = BuildAudioManager(scene, soundPanel);
  built.audioManager = audio;
  scene.CreateObject("AdController").AddComponent<AdController>();

  GameObject& gameController = scene.CreateObject("GameController");
  gameController.tag = "GameController";
  StageController& stage = gameController.AddComponent<StageController>();
  CharacterGenerator& generator = gameController.AddComponent<CharacterGenerator>();
  DemoController& demo = gameController.AddComponent<DemoController>();
  built.stageController = stage;
  stage.stageUI = stagePanels.stageUI;
  stage.stageClearUI = stagePanels.stageClearUI;
  stage.breakUI = stagePanels.breakUI;
  stage.elevators = built.elevators;
  generator.canvas = canvasObject.GetComponent<RectTransform>();
  generator.characterLabelTemplate = &StageLayout::BuildWeightLabel;
  FillModelLists(generator);
  demo.building = scene.CreateObject("Building");
  demo.characterGenerator = generator;
  PauseLayout::Connect(pausePanel, gameController.AddComponent<PauseController>(),
                       stagePanels.stageButtons, *stagePanels.buttonPause);
  HintLayout::Connect(hintPanel, gameController.AddComponent<HintController>(),
                      stagePanels.stageButtons, *stagePanels.buttonHint);

  TitleController& titleController =
      scene.CreateObject("TitleController").AddComponent<TitleController>();
  StageSelectController& stageSelectController =
      scene.CreateObject("StageSelectController").AddComponent<StageSelectController>();
  built.titleController = titleController;
  built.stageSelectController = stageSelectController;
  titleController.titleUI = title.titleUI;
  titleController.configUI = title.configUI;
  titleController.infoUI = title.infoUI;
  titleController.stageSelectController = stageSelectController;
  stageSelectController.titleController = titleController;
  stageSelectController.stageSelectUI = stageSelect.stageSelectUI;
  stageSelectController.rootOfStageButtons = stageSelect.rootOfStageButtons;
  stageSelectController.originalStageButton = stageSelect.originalStageButton;
  stageSelectController.stageButtonTemplate = &StageSelectLayout::BuildStageButton;
  stage.stageSelectController = stageSelectController;
  if (options.debug) {
    // Built last, so that the developer's strip is drawn over every other panel.
    DebugLayout::Connect(DebugLayout::Build(canvasObject),
                         gameController.AddComponent<DebugController>(), stageSelectController);
  }

  BindTitle(title, titleController, audio);
  BindStageSelect(stageSelect, stageSelectController, audio);
  BindStage(stagePanels, title, stage);
  BindSoundPanel(soundPanel, audio);

  scene.EndBuild();
  return built;
}

}  // namespace liftload
