#include "platform/random.h"

#include <algorithm>
#include <random>

namespace liftload {

namespace {

std::mt19937& Engine() {
  static std::mt19937 engine(Random::DEFAULT_SEED);
  return engine;
}

// One engine output as a double in [0, 1]: 0 and 2^32 - 1 map to exactly 0 and 1.
double UnitDouble() {
  uint32_t bits = static_cast<uint32_t>(Engine()());
  return static_cast<double>(bits) / 4294967295.0;
}

}  // namespace

void Random::Seed(uint32_t seed) {
  Engine().seed(seed);
}

float Random::Value() {
  return static_cast<float>(UnitDouble());
}

float Random::Range(float min, float max) {
  double t = UnitDouble();
  double low = min;
  double high = max;
  // Exact in double for any two floats of sane size; t = 0 and t = 1 give min and max exactly.
  float result = static_cast<float>(low + (high - low) * t);
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
  if (max <= min) {
    return min;
  }
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);  // 1 .. 2^32-1
  // Largest multiple of span that fits in 2^32: outputs at or above it are drawn again.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t bits;
  do {
    bits = static_cast<uint32_t>(Engine()());
  } while (bits >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(bits % span));
}

}  // namespace liftload
