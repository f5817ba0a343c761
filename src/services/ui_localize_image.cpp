/*
 * Picks a picture by language, once: jp for Japanese, en for every other language.
 */
#include "services/ui_localize_image.h"

#include "platform/scene.h"
#include "platform/ui/image.h"
#include "services/localize.h"

namespace liftload {

void UILocalizeImage::Awake() {
  if (Image* picture = GetComponent<Image>()) {
    picture->sprite = Localize::IsJapanese() ? jp : en;
  }
  scene().Destroy(this);
}

}  // namespace liftload
