#include "platform/random.h"

#include <algorithm>
#include <random>

namespace liftload {

struct RandomStream::Engine {
  std::mt19937 engine;
};

namespace {

uint32_t& SharedSeed() {
  static uint32_t seed = Random::DEFAULT_SEED;
  return seed;
}

std::mt19937& SharedEngine() {
  static std::mt19937 engine(Random::DEFAULT_SEED);
  return engine;
}

RandomStream*& CurrentStream() {
  static RandomStream* current = nullptr;
  return current;
}

}  // namespace

// The engine draws come from: the shared one unless a stream is in use.
std::mt19937& RandomEngine() {
  RandomStream* stream = CurrentStream();
  return stream != nullptr ? stream->engine_->engine : SharedEngine();
}

namespace {

// One engine output as a double in [0, 1]: 0 and 2^32 - 1 map to exactly 0 and 1.
double UnitDouble() {
  uint32_t bits = static_cast<uint32_t>(RandomEngine()());
  return static_cast<double>(bits) / 4294967295.0;
}

}  // namespace

void Random::Seed(uint32_t seed) {
  SharedSeed() = seed;
  SharedEngine().seed(seed);
}

uint32_t Random::seed() {
  return SharedSeed();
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
    bits = static_cast<uint32_t>(RandomEngine()());
  } while (bits >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(bits % span));
}

RandomStream::RandomStream(uint32_t streamName) : engine_(std::make_unique<Engine>()) {
  // seed_seq's mixing is fixed by the standard, like the engine itself.
  std::seed_seq seeds{Random::seed(), streamName};
  engine_->engine.seed(seeds);
}

RandomStream::~RandomStream() = default;

RandomStream* RandomStream::current() {
  return CurrentStream();
}

RandomStream::Use::Use(RandomStream& stream) : previous_(CurrentStream()) {
  CurrentStream() = &stream;
}

RandomStream::Use::~Use() {
  CurrentStream() = previous_;
}

}  // namespace liftload
