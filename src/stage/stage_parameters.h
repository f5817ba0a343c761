#pragma once

namespace liftload {

// What a stage number stands for: the stage number, its elevator count (2 to 6, at
// most nCharacters - 1), character count (3 to 24) and decimals (-1: weights rounded to tens,
// 0: whole units, 1: one decimal place).
struct StageParameters {
  int stage = 0;
  int nElevators = 0;
  int nCharacters = 0;
  int decimals = 0;

  friend bool operator==(const StageParameters&, const StageParameters&) = default;
};

}  // namespace liftload
