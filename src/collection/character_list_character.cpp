/*
 * Spins a figure by a step scaled to the frame time, so that its speed does not depend on the
 * frame rate.
 */
#include "collection/character_list_character.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "platform/transform.h"

namespace liftload {

void CharacterListCharacter::Awake() {
  _transform = &transform();
}

void CharacterListCharacter::Update() {
  if (Engine* engine = Engine::Current()) {
    Turn(engine->deltaTime());
  }
}

void CharacterListCharacter::Turn(float seconds) {
  if (_transform == nullptr) {
    return;
  }
  const glm::quat step = glm::angleAxis(glm::radians(DEGREES_PER_SECOND * seconds), axis);
  // Normalizing after each product keeps rounding errors from piling up over an endless turn.
  _transform->localRotation = glm::normalize(_transform->localRotation * step);
}

}  // namespace liftload
