#include "platform/ui/ui_parts.h"

#include "platform/ui/text.h"

namespace liftload {

Text* UIParts::TextAt(const Ref<GameObject>& panel, const char* path) {
  return Under<Text>(panel, path);
}

void UIParts::SetShown(const Ref<GameObject>& object, bool shown) {
  LIFTLOAD_CHECK(object, "the scene sets every part a screen shows or hides");
  if (object) {
    object->SetActive(shown);
  }
}

void UIParts::SetText(const Ref<Text>& text, std::string value) {
  LIFTLOAD_CHECK(text, "the scene sets every text a screen writes");
  if (text) {
    text->text = std::move(value);
  }
}

}  // namespace liftload
