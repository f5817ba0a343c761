/*
 * Fills a label once; a later change of language does not reach it.
 */
#include "services/ui_localize.h"

#include "platform/scene.h"
#include "platform/ui/text.h"
#include "services/localize.h"

namespace liftload {

void UILocalize::Awake() {
  if (Text* label = GetComponent<Text>()) {
    label->text = Localize::GetString(key).value_or("");
  }
  scene().Destroy(this);
}

}  // namespace liftload
