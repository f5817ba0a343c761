#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace liftload {

class Transform;

// A figure on the collection's shelf, turning slowly about its own up axis without end.
class CharacterListCharacter : public Component {
 public:
  static constexpr glm::vec3 axis{0.0f, 1.0f, 0.0f};
  static constexpr float DEGREES_PER_SECOND = 180.0f;  // half a turn a second

  Transform* _transform = nullptr;

  void Awake() override;
  void Update() override;
  // Turns the figure on by this many seconds' worth.
  void Turn(float seconds);
};

}  // namespace liftload
