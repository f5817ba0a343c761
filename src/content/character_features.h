#pragma once

#include <string>

#include "content/character_look.h"

namespace liftload {

// The thirty-two looks of the catalogue's models, each with the item it is known by (a cap,
// pigtails, a backpack, glasses, a chef's toque ...), and the builders of those items.
class CharacterFeatures {
 public:
  // The look of the model of that name; a name the table does not know yet wears the first
  // look of its class rather than nothing.
  static const CharacterLook& LookOf(const std::string& name, int weightClass);
};

}  // namespace liftload
