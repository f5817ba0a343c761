#pragma once

namespace liftload {

// `STAGES` of the stage select screen: how many stages it offers, 300 at start; the
// screen lowers it to 100 or 200 from the player's progress. New player records size `clears`
// from it. Kept here until StageSelectController exists.
struct StageCount {
  static inline int STAGES = 300;
};

}  // namespace liftload
