/*
 * Draws body weights, rounds them for display and deals them into a solvable split, where each
 * capacity is the sum of the weights dealt to that elevator. DisplayWeight ends in Round, and
 * SplitCharacters adds up the weights it is given without rounding again. Only the generator
 * behind Random carries state between calls, so the order of draws decides the puzzle.
 */
#include "stage/puzzle_setup.h"

#include <cmath>

#include "platform/random.h"

namespace liftload {

float PuzzleSetup::GetWeight() {
  const float a = Random::Range(45.0f, 75.0f);
  const float b = Random::Range(-15.0f, 25.0f);
  const float c = Random::Range(-10.0f, 50.0f);
  const float ab = a + b;
  const float result = ab + c;
  return result;
}

float PuzzleSetup::Round(float value, int decimals) {
  const float p = static_cast<float>(std::pow(10.0, decimals));  // 0.1f, 1 or 10
  const float v = p * value;
  const float integer = std::trunc(v);
  const float fraction = v - integer;  // exact
  const bool odd = std::fmod(integer, 2.0f) != 0.0f;
  float r;
  if (v >= 0.0f) {
    // A tie goes to the even neighbour: at decimals -1, 125 becomes 12.5 and then 120, while 135
    // becomes 13.5 and then 140.
    if (fraction == 0.5f) {
      r = odd ? integer + 1.0f : integer;
    } else {
      const float shifted = v + 0.5f;
      r = std::floor(shifted);
    }
  } else {
    if (fraction == -0.5f) {
      r = odd ? integer - 1.0f : integer;
    } else {
      const float shifted = v - 0.5f;
      r = std::ceil(shifted);
    }
  }
  const float result = r / p;
  return result;
}

float PuzzleSetup::DisplayWeight(float kilograms, bool isPound, int decimals) {
  float w = kilograms;
  if (isPound) {
    w = kilograms * 2.2f;
  }
  return Round(w, decimals);
}

PuzzleSetup::Split PuzzleSetup::SplitCharacters(const std::vector<float>& weights, int nElevators) {
  Split split;
  split.answers.assign(weights.size(), -1);
  if (nElevators <= 0) {
    return split;
  }
  split.capacities.assign(static_cast<std::size_t>(nElevators), 0.0f);
  std::vector<int> pool;
  pool.reserve(weights.size());
  for (std::size_t i = 0; i < weights.size(); ++i) {
    pool.push_back(static_cast<int>(i));
  }
  const int nCharacters = static_cast<int>(weights.size());
  // Seven characters on three elevators give 7 / 3 = 2, so six are dealt in pairs and one is left
  // for the second pass.
  const int n = nCharacters / nElevators < 2 ? 1 : 2;
  for (int i = 0; i < nElevators; ++i) {
    for (int j = 0; j < n && !pool.empty(); ++j) {
      const int idx = Random::Range(0, static_cast<int>(pool.size()));
      const int character = pool[static_cast<std::size_t>(idx)];
      split.capacities[static_cast<std::size_t>(i)] += weights[static_cast<std::size_t>(character)];
      split.answers[static_cast<std::size_t>(character)] = i;
      // Erasing, rather than swapping with the last entry, keeps the pool in creation order for
      // the second pass.
      pool.erase(pool.begin() + idx);
    }
  }
  for (int character : pool) {
    const int e = Random::Range(0, nElevators);
    split.capacities[static_cast<std::size_t>(e)] += weights[static_cast<std::size_t>(character)];
    split.answers[static_cast<std::size_t>(character)] = e;
  }
  return split;
}

}  // namespace liftload
