#pragma once

#include <optional>

#include "stage/stage_parameters.h"

namespace liftload {

// The fixed enumeration of the 300 stages: decimals -1..1 (outermost), characters
// 3..24, elevators 2..min(6, characters - 1) (innermost), numbered from 1 in that order.
class StageCatalogue {
 public:
  // The sizes a stage can have; the stage select screen and the debug panel keep to them.
  static constexpr int ELEVATORS_MIN = 2;
  static constexpr int ELEVATORS_MAX = 6;
  static constexpr int CHARACTERS_MAX = 24;
  static constexpr int CHARACTERS_MIN = 3;  // the smallest stage has three people
  static constexpr int STAGE_COUNT = 300;   // stages the catalogue covers, whatever STAGES holds

  // The parameters of stage 1..300; nullopt for any other number.
  static std::optional<StageParameters> Lookup(int stage);
};

}  // namespace liftload
