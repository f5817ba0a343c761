#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sequence.h"

namespace liftload {

class CharacterGenerator;
class GameObject;

// The living building behind the title and stage select screens. For now it only keeps whether
// the demo would be running: the building itself, its characters and elevator rides come later.
// A stage start ends the demo and learns from the result whether it was running, which times the
// stage's opening (the characters walk in behind the building's fade).
class DemoController : public Component {
 public:
  // The door of each elevator, where its riders step in and out: left and right wall, front
  // to back (elevator index i is door i + 1).
  static inline const std::array<glm::vec3, 6> elevatorPoints = {
      glm::vec3(-4.5f, 0.0f, 2.5f), glm::vec3(4.5f, 0.0f, 2.5f),  glm::vec3(-4.5f, 0.0f, 6.0f),
      glm::vec3(4.5f, 0.0f, 6.0f),  glm::vec3(-4.5f, 0.0f, 9.5f), glm::vec3(4.5f, 0.0f, 9.5f)};

  Ref<GameObject> building;
  Ref<CharacterGenerator> characterGenerator;  // on the same object
  Ref<GameObject> rootOfDemoCharacters;        // the "DemoCharacters" container

  void Awake() override;
  // The demo begins on the controller's first frame.
  void Start() override;

  // Starts the demo unless it runs already; needAnimation brings the building in animated.
  void StartDemo(bool needAnimation);
  // Ends a running demo; true when there was one (the stage then waits for the fade).
  bool StartStage(int elevators);
  // Ends the demo without its closing animation.
  void EndDemo();
  // The ending as a sequence for callers that host it on this controller (the collection's
  // reveal pauses the demo with needAnimation false).
  Sequence EndDemoCoroutine(bool needAnimation);

  bool IsRunning() const { return isRunning_; }
  // The needAnimation of the last StartDemo that started the demo.
  bool lastNeedAnimation() const { return lastNeedAnimation_; }

 private:
  bool isRunning_ = false;
  bool lastNeedAnimation_ = false;
};

}  // namespace liftload
