#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/key_event.h"

namespace liftload {

class GameObject;
class Scene;

// What keyboard play on a stage and the focus over buttons share: whether a tap could reach a
// button now, pressing it as a tap would, and moving over points on the screen by direction.
class KeyNavigation {
 public:
  // Pressable, and a tap at its centre would land on it rather than on a panel over it.
  static bool IsReachable(const GameObject& element);
  // The element at the path when a tap could reach it, else nullptr.
  static GameObject* Reachable(const Scene& scene, std::string_view path);
  // A tap's last step: the click handler of the element (a button's or a toggle's).
  static void Press(GameObject& element);
  // The screen direction of an arrow key (y grows downwards); zero for other keys.
  static glm::vec2 Direction(Key key);
  // The index of the nearest point in a direction on the screen, favouring points straight
  // ahead over ones off to the side; -1 when none lies that way.
  static int NearestInDirection(const std::vector<glm::vec2>& points, int from,
                                glm::vec2 direction);
  // index + step, wrapped round count.
  static int Cycle(int index, int step, int count);
};

}  // namespace liftload
