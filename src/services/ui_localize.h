#pragma once

#include <string>

#include "platform/component.h"

namespace liftload {

// Put on a UI text of a screen layout: the first time the element is active it shows the text
// of key in the player's language, and the component removes itself, so each element is looked
// up once. Attach it after the element's Text (or inside a scene build). A missing key leaves
// the text empty.
class UILocalize : public Component {
 public:
  explicit UILocalize(std::string _key = "") : key(std::move(_key)) {}

  std::string key;

  void Awake() override;
};

}  // namespace liftload
