/*
 * Picks one of two scene-set arrangements from the coin notice's own active flag and writes its
 * height and y positions, leaving each x as it was.
 */
#include "screens/result_title_card.h"

#include "platform/ui/rect_transform.h"

namespace liftload {

void ResultTitleCard::Start() {
  Arrange();
}

void ResultTitleCard::LateUpdate() {
  Arrange();
}

void ResultTitleCard::Arrange() {
  // An unset coins counts as no notice, so titleOnly applies.
  const Arrangement& arrangement = coins && coins->activeSelf() ? withCoins : titleOnly;
  RectTransform& card = RectTransform::Of(gameObject());
  card.sizeDelta.y = arrangement.cardHeight;
  card.SetAnchoredPosition({card.anchoredPosition().x, arrangement.cardY});
  if (title) {
    RectTransform& text = RectTransform::Of(*title);
    text.SetAnchoredPosition({text.anchoredPosition().x, arrangement.titleY});
  }
}

}  // namespace liftload
