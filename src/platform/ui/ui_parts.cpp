/*
 * Finds and changes panel parts, checking each reference with LIFTLOAD_CHECK and then testing it
 * again, so that where the check lets execution go on, a missing part gives null or no change.
 */
#include "platform/ui/ui_parts.h"

#include "platform/ui/text.h"

namespace liftload {

GameObject* UIParts::Part(const Ref<GameObject>& panel, const char* path) {
  LIFTLOAD_CHECK(panel, (std::string("the scene sets the panel holding ") + path).c_str());
  if (!panel) {
    return nullptr;
  }
  GameObject* object = panel->Find(path);
  LIFTLOAD_CHECK(
      object != nullptr,
      (std::string("the panel's layout builds ") + path + " under " + panel->name()).c_str());
  return object;
}

Text* UIParts::TextAt(const Ref<GameObject>& panel, const char* path) {
  // Null when the object at path is missing or has no Text.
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
