#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/sequence.h"

namespace liftload {

class Animator;
class CharacterGenerator;
class CharacterListController;
class DemoController;
class NavMeshAgent;
class Transform;

// The reveal of a character just found in the collection: the demo pauses, the camera turns
// to a random elevator of the building, its doors open with a chime and the new character
// steps out towards the camera under a spotlight. The reveal's button closes the doors, sends
// the character off to an entrance, brings the camera back, restarts the demo and shows the
// collection again on the new character's tab.
class CharacterFindController : public Component {
 public:
  static constexpr int ELEVATORS = 6;
  static constexpr float DEMO_END_WAIT = 1.0f;      // seconds for the demo's people to go
  static constexpr float CAMERA_MOVE_WAIT = 1.5f;   // the camera's turn to the elevator
  static constexpr float STEP_OUT_WAIT = 1.5f;      // the doors open, the character steps out
  static constexpr float LEAVE_WAIT = 1.1f;         // the camera's way back
  static constexpr float DESTINATION_AHEAD = 2.0f;  // units in front of the camera
  // The spotlight is a pool of light on the floor where the character stops, this high above
  // the floor (units) so that the floor never hides it.
  static constexpr float SPOTLIGHT_LIFT = 0.02f;
  // ... and centred this far behind the feet (units, away from the camera), so that it stays on
  // the floor in front of the door while the figure stands in its middle.
  static constexpr float SPOTLIGHT_BEHIND = 0.15f;

  // Set by the scene.
  Ref<GameObject> characterFindUI;
  Ref<Animator> animatorBuilding;  // none: the one on the demo's building, once it has one

  // Found when created.
  Ref<NavMeshAgent> agent;  // of the character revealed last
  Ref<CharacterListController> characterListController;
  Ref<DemoController> demoController;
  Ref<CharacterGenerator> characterGenerator;
  Transform* _camera = nullptr;
  Ref<GameObject> spotLight;
  Ref<Animator> animatorCamera;
  int elevator = 1;             // 1 to 6
  glm::vec3 destination{0.0f};  // where the character revealed last stops, on the floor

  // What the reveal has done, for the state dump: running, and every trigger sent in order.
  bool isRevealing = false;
  std::string modelName;
  std::vector<std::string> triggersSent;

  void Awake() override;

  Sequence ShowCharacterFind(Scene::Template model);
  void OnClickList();
  Sequence BackToList();

 private:
  void SetCameraTrigger(const std::string& trigger);
  void SetBuildingTrigger(const std::string& trigger);
  void EnableCamera(bool enabled);
  void PlaceSpotlight();
  Animator* BuildingAnimator();
  Animator* CameraAnimator();
};

}  // namespace liftload
