/*
 * Derives a button's locked, open or cleared state from the clear counts in the user data and
 * shows it through colour, check mark and whether it can be pressed. Init can be run again to give
 * the same button another stage; a click passes the current number to the controller.
 */
#include "screens/stage_button.h"

#include <string>

#include "data/user_data.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/stage_select_controller.h"

namespace liftload {

namespace {

// Clears of a stage; stages beyond the record (a record from a smaller game) count as never
// cleared.
int ClearsOf(int stage) {
  const std::vector<int32_t>& clears = UserData::GetInstance().clears;
  const int index = stage - 1;
  if (index < 0 || index >= static_cast<int>(clears.size())) {
    return 0;
  }
  return clears[static_cast<size_t>(index)];
}

}  // namespace

bool StageButton::IsOpen(int stage) {
  return stage == 1 || ClearsOf(stage - 1) > 0;
}

bool StageButton::IsCleared(int stage) {
  return ClearsOf(stage) > 0;
}

void StageButton::Init(Ref<StageSelectController> _controller, int _stage) {
  controller = _controller;
  stage = _stage;
  if (text) {
    text->text = std::to_string(stage);
  }
  const bool open = IsOpen(stage);
  if (Button* button = GetComponent<Button>()) {
    button->interactable = open;
  }
  if (image) {
    // With clears of 2, 1, 0, 0, stages 1 and 2 are dimmed but can be pressed, 3 is orange, and 4
    // is dimmed and locked.
    image->color = open && !IsCleared(stage) ? COLOR_OPEN : COLOR_DIMMED;
  }
  if (GameObject* check = gameObject().Find("Check")) {
    check->SetActive(IsCleared(stage));
  }
}

void StageButton::OnClick() {
  if (controller) {
    controller->OnClickStageButton(stage);
  }
}

}  // namespace liftload
