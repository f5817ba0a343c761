#pragma once

#include <cstdint>

namespace liftload {

// The one uniform random source of the whole game (std::mt19937). Every draw takes 32-bit
// outputs of the engine and maps them by our own exact arithmetic, so one seed gives one
// sequence on every machine and standard library. Until Seed is called the engine starts from
// DEFAULT_SEED.
class Random {
 public:
  static constexpr uint32_t DEFAULT_SEED = 5489u;

  static void Seed(uint32_t seed);
  // Uniform in [min, max], both ends possible (one engine output). With min > max the result
  // lies in [max, min].
  static float Range(float min, float max);
  // Uniform in [min, max), max never returned (one or, rarely, more engine outputs: rejection
  // keeps it unbiased). When max <= min returns min and draws nothing.
  static int Range(int min, int max);
  // Uniform in [0, 1], both ends possible (one engine output).
  static float Value();
};

}  // namespace liftload
