#pragma once

#include <vector>

namespace liftload {

// The arithmetic of a puzzle: body weights, rounding, and the random split of the characters
// over the elevators. All in single precision, each operation a statement of its own so that no
// compiler fuses or widens it. Every draw comes from Random in the stated order.
class PuzzleSetup {
 public:
  // A body weight in kilograms, unrounded: a in [45, 75], b in [-15, 25], c in [-10, 50],
  // drawn in that order; returns (a + b) + c. Lies in [20, 150].
  static float GetWeight();

  // value rounded half to even at 10^decimals (decimals 1: tenths, 0: units, -1: tens), the tie
  // test made on the single-precision product 10^decimals * value.
  static float Round(float value, int decimals);

  // The weight a character shows: kilograms, times 2.2 when isPound, rounded to decimals.
  static float DisplayWeight(float kilograms, bool isPound, int decimals);

  struct Split {
    std::vector<int> answers;       // per character, in creation order: its elevator index
    std::vector<float> capacities;  // per elevator: the sum of its characters' weights
  };

  // Deals the characters (their displayed weights, in creation order) over nElevators
  // elevators: n = 1 if characters / elevators < 2, else 2; first pass: for each elevator in
  // turn, n times, one Random::Range(0, pool size) picks a pool character; second pass: each
  // character left in the pool, in pool order, goes to Random::Range(0, nElevators).
  // Capacities are float sums in dealing order from 0. Needs nElevators <= weights.size() - 1
  // (the catalogue's rule); with fewer characters the first pass stops when the pool is empty.
  // nElevators <= 0 gives no capacities and every answer -1.
  static Split SplitCharacters(const std::vector<float>& weights, int nElevators);
};

}  // namespace liftload
