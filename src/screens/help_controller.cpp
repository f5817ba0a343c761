/*
 * Opens, turns and closes the help panel. OnClickHelp hides the calling screen and resets the
 * page, OnClickPageButton brings scroll position, page buttons and example in line with the page,
 * and OnClickOK undoes the opening.
 */
#include "screens/help_controller.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_parts.h"
#include "screens/help_animation.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"

namespace liftload {

void HelpController::OnClickHelp(Ref<GameObject> _orgUI) {
  // If no scroll view was found, scrollRect stays empty and the search runs again at the next
  // opening.
  if (!scrollRect) {
    Init();
  }
  orgUI = _orgUI;
  if (orgUI) {
    orgUI->SetActive(false);
  }
  page = 1;
  // A move of 0 sends page 1 through the normal path, so the scroll, the buttons and the stopped
  // example are all set before the panel appears.
  OnClickPageButton(0);
  UIParts::SetShown(helpUI, true);
  AnalyticsManager::Help();
}

void HelpController::Init() {
  if (helpUI) {
    if (GameObject* view = helpUI->Find("Scroll View")) {
      scrollRect = view->GetComponent<ScrollRect>();
    }
    leftButton = helpUI->Find("ButtonLeft");
    rightButton = helpUI->Find("ButtonRight");
  }
  // The scroll position per page, as a share of the full range: page 2 lands on 1.0, the right
  // end. This fits PAGES = 2; a third page would ask for 2.0.
  pageOffset = 1.0f;
}

void HelpController::OnClickPageButton(int move) {
  page += move;
  if (page >= 1 && page <= PAGES) {
    AudioManager::PlayPageSE();
    if (scrollRect) {
      scrollRect->SetHorizontalNormalizedPosition(pageOffset * static_cast<float>(page - 1));
    }
  } else {
    // A turn past either end, such as 2 to 3, returns to the end page without sound or scrolling;
    // the buttons and the example are still refreshed below.
    page = std::clamp(page, 1, PAGES);
  }
  if (leftButton) {
    leftButton->SetActive(page != 1);
  }
  if (rightButton) {
    rightButton->SetActive(page != PAGES);
  }
  if (page == PAGES) {
    PlayExample();
  } else {
    StopExample();
  }
}

void HelpController::OnClickOK() {
  AudioManager::PlayButtonSE();
  StopExample();
  UIParts::SetShown(helpUI, false);
  if (orgUI) {
    orgUI->SetActive(true);
  }
}

bool HelpController::isExamplePlaying() const {
  // One enabled animator is enough, and an empty list counts as not playing.
  return std::any_of(animators.begin(), animators.end(),
                     [](const Ref<Animator>& animator) { return animator && animator->enabled(); });
}

void HelpController::PlayExample() {
  // Turning past the last page keeps a playing example where it is.
  if (!isExamplePlaying() && helpAnimation) {
    // Resets the labels just for a fresh start; doing it mid-play would overwrite the weights the
    // clips have set.
    helpAnimation->OnEnable();
  }
  for (const Ref<Animator>& animator : animators) {
    if (animator) {
      animator->SetEnabled(true);
    }
  }
}

void HelpController::StopExample() {
  for (const Ref<Animator>& animator : animators) {
    if (animator) {
      animator->Reset();
      animator->SetEnabled(false);
    }
  }
  // The labels were set by the example's events, not by its tracks, so the reset leaves them.
  if (helpAnimation) {
    helpAnimation->OnEnable();
  }
}

}  // namespace liftload
