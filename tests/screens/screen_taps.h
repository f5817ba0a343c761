#pragma once

#include <string>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "screens/game_test_scene.h"

namespace liftload::testing {

// Presses the centre of a UI element through the device, as a finger would.
inline void TapElement(GameTestScene& game, GameObject& element) {
  const glm::vec2 centre = RectTransform::Of(element).ScreenRect().center();
  game.device().InjectPointer({PointerEvent::Type::Down, centre});
  game.Frame();
  game.device().InjectPointer({PointerEvent::Type::Up, centre});
  game.Frame();
}

// The element at a path from the scene root, e.g. "Canvas/TitleUI/Buttons/ButtonStart".
inline GameObject& Element(GameTestScene& game, const std::string& path) {
  GameObject* element = game.engine().scene().Find(path);
  if (element == nullptr) {
    throw std::runtime_error("no element " + path);
  }
  return *element;
}

}  // namespace liftload::testing
