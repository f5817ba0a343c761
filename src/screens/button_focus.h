#pragma once

#include <vector>

#include "platform/game_object.h"
#include "platform/key_event.h"
#include "platform/ref.h"
#include "screens/key_map.h"

namespace liftload {

class QuitController;
class Scene;

// The keyboard's focus on every screen but a stage in play: it moves over the buttons a tap
// could reach now (not those under a panel), Enter or Space presses the focused one through its
// own click handler, Esc presses the screen's way back, Left and Right turn pages. A new screen
// or panel puts the focus on its way forward.
class ButtonFocus {
 public:
  void OnKey(const Scene& scene, QuitController* quit, KeyAction action, const KeyEvent& key);
  // Follows the screen: a new screen or panel puts the focus on its way forward.
  void Follow(const Scene& scene);
  // The focused button, or none.
  GameObject* focused() const { return focused_.get(); }

 private:
  static std::vector<GameObject*> ReachableButtons(const Scene& scene);
  static GameObject* DefaultButton(const Scene& scene, const std::vector<GameObject*>& buttons);
  static GameObject* NextStageToPlay(const Scene& scene, const std::vector<GameObject*>& buttons);
  void Move(const Scene& scene, const KeyEvent& key);
  void PressFocused(const Scene& scene);
  static void GoBack(const Scene& scene, QuitController* quit);
  bool TurnPage(const Scene& scene, const KeyEvent& key);

  Ref<GameObject> focused_;
  std::vector<Ref<GameObject>> lastButtons_;  // to see that another screen or panel came up
};

}  // namespace liftload
