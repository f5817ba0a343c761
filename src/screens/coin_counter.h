#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace liftload {

class StageController;
class Text;

// The player's coins in a corner of the stage select and stage screens. During a stage it
// counts the coins available: the record's coins less the hints used, which are charged at
// the clear.
class CoinCounter : public Component {
 public:
  Ref<Text> text;
  Ref<StageController> stageController;  // none on the stage select screen

  void LateUpdate() override;
  // The number shown now.
  int Available() const;
};

}  // namespace liftload
