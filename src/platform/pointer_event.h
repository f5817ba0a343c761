#pragma once

#include <glm/glm.hpp>

namespace liftload {

// One step of the player's pointer (mouse or first finger) in screen pixels, origin at the
// top-left corner of the window, y growing downwards. Scripts use the same coordinates.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  glm::vec2 position{0.0f};
};

}  // namespace liftload
