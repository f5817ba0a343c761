#pragma once

#include <string>

#include "platform/component.h"

namespace liftload {

// Put on a UI image whose picture holds words: the first time the element is active it shows
// the Japanese picture on a Japanese device and the English one everywhere else, and the
// component removes itself. Attach it after the element's Image (or inside a scene build).
class UILocalizeImage : public Component {
 public:
  UILocalizeImage() = default;
  UILocalizeImage(std::string _en, std::string _jp) : en(std::move(_en)), jp(std::move(_jp)) {}

  std::string en;  // picture ids, as Image::sprite takes them
  std::string jp;

  void Awake() override;
};

}  // namespace liftload
