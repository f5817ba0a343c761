#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

namespace liftload {

class Animator;
class HelpAnimation;
class ScrollRect;

// The help panel: PAGES pages side by side in a horizontal scroll view, turned with the page
// buttons and shown at once, without a scrolling motion. The second page's animated example
// plays only while that page is shown and starts from its beginning on every visit. The panel
// is opened from a screen's help button and brings that screen back when it closes.
class HelpController : public Component {
 public:
  static constexpr int PAGES = 2;

  // Set with the layout.
  Ref<GameObject> helpUI;
  std::vector<Ref<Animator>> animators;  // the example's
  Ref<HelpAnimation> helpAnimation;      // the example's labels

  Ref<GameObject> orgUI;
  // Found under helpUI at the first opening.
  Ref<ScrollRect> scrollRect;   // "Scroll View"
  Ref<GameObject> leftButton;   // "ButtonLeft"
  Ref<GameObject> rightButton;  // "ButtonRight"
  float pageOffset = 0.0f;
  int page = 1;

  // A screen's help button; _orgUI is that screen.
  void OnClickHelp(Ref<GameObject> _orgUI);
  void Init();
  // -1 from the left page button, +1 from the right one, 0 to show the page again.
  void OnClickPageButton(int move);
  void OnClickOK();

  bool isOpen() const { return helpUI && helpUI->activeSelf(); }
  // Whether the example is playing (its animators enabled).
  bool isExamplePlaying() const;

 private:
  void PlayExample();
  void StopExample();
};

}  // namespace liftload
