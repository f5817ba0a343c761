/*
 * Recomputes the coins available on every late update and rewrites the label when its formatted
 * text differs.
 */
#include "screens/coin_counter.h"

#include "data/user_data.h"
#include "platform/locale.h"
#include "platform/ui/text.h"
#include "stage/stage_controller.h"

namespace liftload {

int CoinCounter::Available() const {
  int coins = UserData::GetInstance().coins;
  // Without a stage controller, or before it holds characters, the record's coins are shown
  // undiminished.
  if (stageController && stageController->characters.has_value()) {
    coins -= stageController->hintUsed;
  }
  return coins;
}

void CoinCounter::LateUpdate() {
  if (!text) {
    return;
  }
  std::string shown = Locale::Format(Available(), 0);
  if (text->text != shown) {
    text->text = std::move(shown);
  }
}

}  // namespace liftload
