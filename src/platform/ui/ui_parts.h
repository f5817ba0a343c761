#pragma once

#include <string>

#include "platform/check.h"
#include "platform/game_object.h"
#include "platform/ref.h"

namespace liftload {

class Text;

// The parts of a panel that screens reach by name and change: found, shown or hidden, given
// a text. Every part named here is one the scene's content always builds, so a missing one is a
// fault of the content (a debug build stops and names it), never a state of the game.
class UIParts {
 public:
  // The object at path under panel (path as GameObject::Find takes it).
  static GameObject* Part(const Ref<GameObject>& panel, const char* path);
  // The component T of the object at path under panel.
  template <class T>
  static T* Under(const Ref<GameObject>& panel, const char* path) {
    GameObject* object = Part(panel, path);
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    LIFTLOAD_CHECK(component != nullptr,
                   (std::string("the layout gives ") + path + " its component").c_str());
    return component;
  }
  static Text* TextAt(const Ref<GameObject>& panel, const char* path);

  static void SetShown(const Ref<GameObject>& object, bool shown);
  template <class T>
  static void SetShown(const Ref<T>& component, bool shown) {
    LIFTLOAD_CHECK(component, "the scene sets every part a screen shows or hides");
    if (component) {
      component->gameObject().SetActive(shown);
    }
  }

  static void SetText(const Ref<Text>& text, std::string value);
};

}  // namespace liftload
