#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

namespace liftload {

// The question "Quit Lift Load?" over the title screen: Quit ends the run as closing the window
// does (every record and preference is already saved whole, so nothing is left half-written);
// Cancel closes the question.
class QuitController : public Component {
 public:
  // Set by the scene: the panel with "ButtonQuit" and "ButtonQuitCancel".
  Ref<GameObject> quitUI;

  void Awake() override;

  void Ask();
  void OnClickQuit();
  void OnClickCancel();
  bool isAsking() const;
};

}  // namespace liftload
