/*
 * Assembles the whole game in one pass between BeginBuild and EndBuild. The layouts make the
 * visible elements and return references to them; the helpers here and Build then hand those
 * references to the controllers, and the Bind functions connect the buttons. The order of the
 * calls carries meaning: panels made later on the canvas are drawn over earlier ones, and some
 * components must be added before others that look for them when they wake. Apart from the set of
 * sound clips shared by the process, nothing is kept here: the caller gets the main objects in
 * Built.
 */
#include "content/game_scene.h"

#include <functional>
#include <memory>
#include <string>

#include "collection/character_find_controller.h"
#include "collection/character_list_controller.h"
#include "content/building.h"
#include "content/building_animations.h"
#include "content/character_models.h"
#include "content/collection_layout.h"
#include "content/debug_layout.h"
#include "content/focus_frame_layout.h"
#include "content/help_layout.h"
#include "content/hint_layout.h"
#include "content/house_ads_layout.h"
#include "content/palette.h"
#include "content/pause_layout.h"
#include "content/quit_layout.h"
#include "content/sound_panel_layout.h"
#include "content/stage_layout.h"
#include "content/stage_select_layout.h"
#include "content/stage_set.h"
#include "content/title_layout.h"
#include "content/ui_style.h"
#include "data/save_notice.h"
#include "demo/demo_controller.h"
#include "platform/animator.h"
#include "platform/app_info.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics_raycaster.h"
#include "platform/placeholder.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "screens/coin_counter.h"
#include "screens/debug_controller.h"
#include "screens/help_controller.h"
#include "screens/hint_controller.h"
#include "screens/keyboard_controller.h"
#include "screens/pause_controller.h"
#include "screens/quit_controller.h"
#include "screens/safe_area_applier.h"
#include "screens/safe_area_camera.h"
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

// ---- the stage set: the content's floor, elevators and camera, with the game's parts ----

Elevator& MakeElevator(GameObject& object, Ref<RectTransform> loadLabel) {
  // The object is the stage set's own elevator, so only the game component is added to it. The
  // load label lives on the canvas, which is why Build makes the labels before it comes here.
  Elevator& elevator = object.AddComponent<Elevator>();
  elevator.hud = loadLabel;
  // Hidden behind the title's building until a stage gives it a capacity.
  object.SetActive(false);
  return elevator;
}

// Lets presses on the 3D scene reach game objects. The mask joins the three layers the game picks
// from, so an object on any other layer is passed over; a new kind of pressable object needs its
// layer added here.
Camera& MakeMainCamera(Camera& camera) {
  camera.gameObject().AddComponent<PhysicsRaycaster>().eventMask = Layers::Mask(Layers::Floor) |
                                                                   Layers::Mask(Layers::Elevator) |
                                                                   Layers::Mask(Layers::Character);
  return camera;
}

// The camera the canvas is drawn through. It leaves the colour already on the screen alone,
// because clearing would wipe out the 3D scene behind the panels, and its depth of 1 puts it after
// a camera with a lower depth.
Camera& BuildUICamera(Scene& scene) {
  GameObject& object = scene.CreateObject("UI Camera");
  object.tag = "UICamera";
  Camera& camera = object.AddComponent<Camera>();
  camera.orthographic = true;
  camera.clearColor = false;
  camera.depth = 1;
  return camera;
}

// Spreads the models over the generator's fields, one per weight class. The number in a field's
// name is the lower bound of its class in kilograms: index 0 is 20-40 kg and goes to
// characterModels20, index 6 is 100-120 kg and goes to characterModels100. The order must stay
// that of the classes, or people would get the figure of another weight.
void FillModelLists(CharacterGenerator& generator) {
  std::array<std::vector<Scene::Template>, CharacterModels::WEIGHT_CLASSES> lists =
      CharacterModels::Templates();
  // Each list is moved, not copied, so the local array is used up once this function ends and no
  // entry may be read twice.
  generator.characterModels20 = std::move(lists[0]);
  generator.characterModels40 = std::move(lists[1]);
  generator.characterModels50 = std::move(lists[2]);
  generator.characterModels60 = std::move(lists[3]);
  generator.characterModels70 = std::move(lists[4]);
  generator.characterModels80 = std::move(lists[5]);
  generator.characterModels100 = std::move(lists[6]);
  generator.characterModels120 = std::move(lists[7]);
}

// ---- services ----

// Rendering the music takes a moment; every scene of the process shares one set of clips.
const AudioManager& SynthesisedClips() {
  // The first call renders the clips and later calls return the same holder. That AudioManager
  // belongs to no scene object; it serves purely as a store that CopyClips reads from, and it
  // lives until the process ends, so a scene can be rebuilt without rendering again.
  static const std::unique_ptr<AudioManager> clips = [] {
    auto holder = std::make_unique<AudioManager>();
    AudioSynth::AssignClips(*holder);
    return holder;
  }();
  return *clips;
}

// Copies the clips one by one and leaves the other fields alone, since the panel and its texts
// differ from scene to scene. A clip added to AudioManager needs a line here too, otherwise the
// scene's manager goes without it although the shared holder has it.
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
  // Music repeats until it is changed or stopped; the effects source below is left without this,
  // as an effect sounds once per call.
  music.loop = true;
  object.AddComponent<AudioSource>("effects");
  AudioManager& manager = object.AddComponent<AudioManager>();
  // Clips and panel references are filled in while the scene is still being built, so they are in
  // place by the time the manager wakes.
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
  // Called for its effect, the result is not needed: Build later fetches this RectTransform from
  // the canvas object for the character generator.
  RectTransform::Of(object);
  return canvas;
}

// ---- bindings ----

void BindTitle(const TitleLayout::Built& title, Ref<TitleController> controller,
               Ref<AudioManager> audio) {
  ClickBinding::Bind(title.buttonStart, controller, &TitleController::OnClickStart);
  ClickBinding::Bind(title.buttonConfig, controller, &TitleController::OnClickConfig);
  ClickBinding::Bind(title.buttonConfigOK, controller, &TitleController::OnClickConfigOK);
  ClickBinding::Bind(title.buttonInfo, controller, &TitleController::OnClickInfo);
  ClickBinding::Bind(title.buttonInfoOK, controller, &TitleController::OnClickInfoOK);
  // Both toggles are in one group: the pounds toggle changes once on every switch.
  title.toggleLB->onValueChanged.AddListener([controller](bool) {
    // The listener holds its own copy of the reference and tests it on every change, so a switch
    // of the toggle after the controller is gone does nothing.
    if (controller) {
      controller->OnValueChangeToggleUnit();
    }
  });
  // The sound panel is shared by the title and the stage select screen, so each sound button
  // passes along the screen it sits on.
  Ref<GameObject> titleUI = title.titleUI;
  ClickBinding::Bind(title.buttonSound, audio, &AudioManager::OnClickSound, titleUI);
}

void BindStageSelect(const StageSelectLayout::Built& screen, Ref<StageSelectController> controller,
                     Ref<AudioManager> audio) {
  // The last argument is the step in pages: -1 goes back one page and +1 goes on one.
  ClickBinding::Bind(screen.buttonLeft, controller, &StageSelectController::OnClickPageButton, -1);
  ClickBinding::Bind(screen.buttonRight, controller, &StageSelectController::OnClickPageButton, +1);
  ClickBinding::Bind(screen.buttonTitle, controller, &StageSelectController::OnClickTitle);
  Ref<GameObject> stageSelectUI = screen.stageSelectUI;
  ClickBinding::Bind(screen.buttonSound, audio, &AudioManager::OnClickSound, stageSelectUI);
}

void BindStage(const StageLayout::Panels& panels, const TitleLayout::Built& title,
               Ref<StageController> stage) {
  ClickBinding::Bind(panels.buttonNextStage, stage, &StageController::OnClickNextStage);
  // The stage select screen plays its own sound as it opens.
  ClickBinding::Bind(panels.buttonStageSelect, stage, &StageController::ReturnToStageSelect);
  // The same action is offered on the stage's own panels, on the milestone panel and on the title.
  // All three buttons go to the stage controller, so the title's copy needs no handler of its own;
  // the two loops below follow the same pattern.
  for (const Ref<Button>& button :
       {panels.buttonReview, panels.buttonBreakReview, title.buttonReview}) {
    ClickBinding::Bind(button, stage, &StageController::OnClickReview);
  }
  for (const Ref<Button>& button :
       {panels.buttonShare, panels.buttonBreakShare, title.buttonShare}) {
    ClickBinding::Bind(button, stage, &StageController::OnClickShare);
  }
  for (const Ref<Button>& button : {panels.buttonApps, panels.buttonBreakApps, title.buttonApps}) {
    ClickBinding::Bind(button, stage, &StageController::OnClickApps);
  }
  // The milestone panel stays over the result until the player closes it.
  Ref<GameObject> breakUI = panels.breakUI;
  // Closing needs no controller, so a small listener does it. It captures a copy of the panel's
  // reference rather than the layout's struct, which is a local of Build and is gone by the time
  // anyone presses the button.
  panels.buttonBreakClose->onClick.AddListener([breakUI] {
    AudioManager::PlayButtonSE();
    if (breakUI) {
      breakUI->SetActive(false);
    }
  });
}

void BindSoundPanel(const SoundPanelLayout::Built& panel, Ref<AudioManager> audio) {
  ClickBinding::Bind(panel.buttonMusic, audio, &AudioManager::ToggleMuteBGM);
  ClickBinding::Bind(panel.buttonEffect, audio, &AudioManager::ToggleMuteSE);
  ClickBinding::Bind(panel.buttonOK, audio, &AudioManager::OnClickOK);
}

// The collection's object carries the list and the reveal; the title's collection button
// opens the list over the title.
Ref<CharacterListController> BuildCollection(const CollectionLayout::Built& collection,
                                             const TitleLayout::Built& title,
                                             Ref<TitleController> titleController) {
  GameObject& object = *collection.collection;
  CharacterListController& list = object.AddComponent<CharacterListController>();
  CharacterFindController& find = object.AddComponent<CharacterFindController>();
  // The list needs the title controller because it is opened from the title; both components must
  // exist before Connect, which fills them together.
  list.titleController = titleController;
  CollectionLayout::Connect(collection, list, find);
  Ref<CharacterListController> listRef(list);
  ClickBinding::Bind(title.buttonCollection, listRef, &CharacterListController::ShowCharacterList,
                     title.titleUI);
  // Switched on last, when a press already has its handler.
  title.buttonCollection->gameObject().SetActive(true);
  return listRef;
}

// The translated text carries a mark where the version goes. If there is no translation, the mark
// itself stands in for the text, so the result is the bare version name instead of an empty label.
// Localize must be ready before the scene is built.
std::string VersionText() {
  return Placeholder::Replace(Localize::GetString("VERSION").value_or(Placeholder::MARK),
                              AppInfo::VersionName());
}

}  // namespace

GameScene::Built GameScene::Build(Engine& engine, const GameSceneOptions& options) {
  Scene& scene = engine.scene();
  // From here to EndBuild components are added without waking, which is what allows references to
  // be filled in any order and lets objects point at each other.
  scene.BeginBuild();
  scene.light = Palette::Daylight();
  Built built;
  SaveNotice::Attach(engine);

  // Comes first because its cameras and elevator objects are what the following steps add their
  // components to.
  const StageSet::Built stageSet = StageSet::Build(scene);
  built.mainCamera = MakeMainCamera(*stageSet.mainCamera);
  Camera& uiCamera = BuildUICamera(scene);
  built.uiCamera = uiCamera;

  Canvas& canvas = BuildCanvas(scene, uiCamera);
  built.canvas = canvas;
  GameObject& canvasObject = canvas.gameObject();
  // The load labels are the first thing on the canvas, so every panel made after them covers them.
  // The calls below run from back to front for the same reason: moving one changes what is drawn
  // over what.
  const StageLayout::Labels labels = StageLayout::BuildLabels(canvasObject);
  const TitleLayout::Built title = TitleLayout::Build(canvasObject);
  const StageSelectLayout::Built stageSelect = StageSelectLayout::Build(canvasObject);
  const StageLayout::Panels stagePanels = StageLayout::BuildPanels(canvasObject);
  const PauseLayout::Panel pausePanel = PauseLayout::Build(canvasObject);
  const HintLayout::Panel hintPanel = HintLayout::Build(canvasObject);
  const CollectionLayout::Built collection =
      CollectionLayout::Build(scene, canvasObject, *built.mainCamera);
  const HelpLayout::Panel helpPanel = HelpLayout::Build(canvasObject);
  const SoundPanelLayout::Built soundPanel = SoundPanelLayout::Build(canvasObject);
  const QuitLayout::Panel quitPanel = QuitLayout::Build(canvasObject);
  title.textVersion->text = VersionText();

  // Elevators and labels are paired by index: elevator 0 gets label 0, and so on up to 5. The
  // stage controller receives the same array further down, so this loop has to run before that.
  for (int i = 0; i < ELEVATOR_COUNT; ++i) {
    built.elevators[static_cast<size_t>(i)] = MakeElevator(
        *stageSet.elevators[static_cast<size_t>(i)], labels.loadLabels[static_cast<size_t>(i)]);
  }

  // The dispatcher wakes before the stage controller, which takes it when it wakes.
  built.eventSystem = scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  AudioManager& audio = BuildAudioManager(scene, soundPanel);
  built.audioManager = audio;
  // With Off neither the house ads nor the ad controller is created, so other code must cope with
  // both being absent. With Fail everything is built as usual, but the network is told to fail its
  // loads.
  if (options.ads != AdsMode::Off) {
    HouseAdsLayout::Build(scene, options.ads == AdsMode::Fail);
    scene.CreateObject("AdController").AddComponent<AdController>();
  }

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
  stagePanels.coinCounter->stageController = stage;
  generator.canvas = canvasObject.GetComponent<RectTransform>();
  // A function, not an object: the generator can call it to build a weight label whenever it needs
  // one, so no hidden sample has to be kept on the canvas.
  generator.characterLabelTemplate = &StageLayout::BuildWeightLabel;
  FillModelLists(generator);
  demo.building = Building::Build(scene).root;
  // The building and the main camera get separate animators, each with its own controller, so one
  // can move without the other.
  demo.building->AddComponent<Animator>(BuildingAnimations::BuildingController());
  built.mainCamera->gameObject().AddComponent<Animator>(BuildingAnimations::CameraController());
  demo.characterGenerator = generator;
  PauseLayout::Connect(pausePanel, gameController.AddComponent<PauseController>(),
                       stagePanels.stageButtons, *stagePanels.buttonPause);
  HintLayout::Connect(hintPanel, gameController.AddComponent<HintController>(),
                      stagePanels.stageButtons, *stagePanels.buttonHint);

  // The title and the stage select controllers refer to each other, so both are created before the
  // fields of either are set.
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
  built.characterListController = BuildCollection(collection, title, titleController);
  HelpController& help = scene.CreateObject("HelpController").AddComponent<HelpController>();
  // Each pair is a help button and the screen it belongs to. A further screen with a help button
  // needs only another pair here.
  HelpLayout::Connect(
      helpPanel, help,
      {{title.buttonHelp, title.titleUI}, {stageSelect.buttonHelp, stageSelect.stageSelectUI}});
  built.helpController = help;
  if (options.debug) {
    // Built last, so that the developer's strip is drawn over every other panel.
    DebugLayout::Connect(DebugLayout::Build(canvasObject),
                         gameController.AddComponent<DebugController>(), stageSelectController);
  }

  // Built after every panel, so that the keyboard's focus is drawn over all of them.
  GameObject& keyboardObject = scene.CreateObject("KeyboardController");
  // The quit controller shares the keyboard's object and is created first, because the keyboard
  // controller is given a reference to it below.
  QuitController& quit = keyboardObject.AddComponent<QuitController>();
  QuitLayout::Connect(quitPanel, quit);
  KeyboardController& keyboard = keyboardObject.AddComponent<KeyboardController>();
  keyboard.stageController = stage;
  keyboard.stageSelectController = stageSelectController;
  keyboard.quitController = quit;
  keyboard.focusFrame = FocusFrameLayout::Build(canvasObject);
  built.keyboardController = keyboard;
  // Added last, so that they start after the ad controller's first frame has made the banner.
  for (const Ref<GameObject>& root :
       {title.titleUI, title.configUI, title.infoUI, stageSelect.stageSelectUI, stagePanels.stageUI,
        stagePanels.stageClearUI, stagePanels.breakUI, pausePanel.pauseUI, hintPanel.hintUI,
        soundPanel.soundUI, helpPanel.helpUI, quitPanel.quitUI, collection.characterListUI,
        collection.characterFindUI}) {
    // Every root in the list gets its own applier. The debug strip, the load labels and the focus
    // frame are not among them; a new panel that must keep clear of notches and rounded corners
    // has to be added to the list by hand.
    root->AddComponent<SafeAreaApplier>();
  }
  // The shelf's picture moves with its screen's buttons as the building's does.
  for (const Ref<Camera>& camera : {built.mainCamera, collection.shelfCamera}) {
    camera->gameObject().AddComponent<SafeAreaCamera>();
  }

  // Binding is left to the end because it needs both sides: the buttons from the layouts and the
  // controllers created above. BindStage also takes the title, for its review, share and apps
  // buttons.
  BindTitle(title, titleController, audio);
  BindStageSelect(stageSelect, stageSelectController, audio);
  BindStage(stagePanels, title, stage);
  BindSoundPanel(soundPanel, audio);

  // Ends the stretch in which components wait to wake. Fields and bindings a component relies on
  // when waking have to be set above this line.
  scene.EndBuild();
  return built;
}

}  // namespace liftload
