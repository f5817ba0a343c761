#include "demo/demo_controller.h"

#include "stage/character_generator.h"

namespace liftload {

void DemoController::Awake() {
  characterGenerator = GetComponent<CharacterGenerator>();
}

void DemoController::Start() {
  StartDemo(true);
}

void DemoController::StartDemo(bool needAnimation) {
  if (isRunning_) {
    return;
  }
  isRunning_ = true;
  lastNeedAnimation_ = needAnimation;
}

bool DemoController::StartStage(int elevators) {
  (void)elevators;  // the ending is the same for every stage
  if (!isRunning_) {
    return false;
  }
  EndDemo();
  return true;
}

void DemoController::EndDemo() {
  isRunning_ = false;
}

Sequence DemoController::EndDemoCoroutine(bool needAnimation) {
  (void)needAnimation;  // the building has no closing animation yet
  EndDemo();
  co_return;
}

}  // namespace liftload
