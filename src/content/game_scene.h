#pragma once

#include <array>

#include "platform/ref.h"

namespace liftload {

class AudioManager;
class Camera;
class Canvas;
class CharacterListController;
class Elevator;
class Engine;
class EventSystem;
class GameObject;
class HelpController;
class KeyboardController;
class StageController;
class StageSelectController;
class TitleController;

// Which ads the run serves: the house network's, ones that all fail to load, or none at all
// (no ad controller, no banner).
enum class AdsMode { Ok, Fail, Off };

// What the front end asks of the scene.
struct GameSceneOptions {
  bool debug = false;  // the developer's panel, once the game has one
  AdsMode ads = AdsMode::Ok;
};

// Builds the one scene of the game into the engine: the stage set (floor, six elevators, the
// camera and its scene picking), the canvas with every panel, the input dispatcher, the sound
// manager, the ad controller and the game controller object, with every public field filled
// and every button bound before any component wakes.
class GameScene {
 public:
  static constexpr int ELEVATOR_COUNT = 6;

  // The main objects, for the front end, the automation steps and tests.
  struct Built {
    Ref<StageController> stageController;
    Ref<TitleController> titleController;
    Ref<StageSelectController> stageSelectController;
    Ref<CharacterListController> characterListController;
    Ref<KeyboardController> keyboardController;
    Ref<HelpController> helpController;
    Ref<AudioManager> audioManager;
    Ref<EventSystem> eventSystem;
    Ref<Camera> mainCamera;
    Ref<Camera> uiCamera;
    Ref<Canvas> canvas;
    std::array<Ref<Elevator>, ELEVATOR_COUNT> elevators;
  };

  // Call once, before the first frame; the player record and the preferences must be open.
  static Built Build(Engine& engine, const GameSceneOptions& options);
};

}  // namespace liftload
