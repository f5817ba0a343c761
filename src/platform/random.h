#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace liftload {

class RandomStream;

// The one uniform random source of the whole game (std::mt19937). Every draw takes 32-bit
// outputs of the engine and maps them by our own exact arithmetic, so one seed gives one
// sequence on every machine and standard library. Until Seed is called the engine starts from
// DEFAULT_SEED.
//
// A part of the game that draws at its own pace (the building behind the menus) takes its own
// RandomStream of the source, so that its draws never shift the ones of a stage: the stream is
// seeded from the source's seed, and while a RandomStream::Use lives every draw below comes
// from that stream.
class Random {
 public:
  static constexpr uint32_t DEFAULT_SEED = 5489u;

  static void Seed(uint32_t seed);
  // The seed last given to Seed (DEFAULT_SEED before).
  static uint32_t seed();
  // Uniform in [min, max], both ends possible (one engine output). With min > max the result
  // lies in [max, min].
  static float Range(float min, float max);
  // Uniform in [min, max), max never returned (one or, rarely, more engine outputs: rejection
  // keeps it unbiased). When max <= min returns min and draws nothing.
  static int Range(int min, int max);
  // Uniform in [0, 1], both ends possible (one engine output).
  static float Value();
};

// An engine of its own, seeded from the shared source's seed at the moment it is made and a
// name of the part that owns it (two parts with different names draw different sequences).
class RandomStream {
 public:
  explicit RandomStream(uint32_t streamName);
  ~RandomStream();
  RandomStream(const RandomStream&) = delete;
  RandomStream& operator=(const RandomStream&) = delete;

  // While it lives, Random's draws come from the stream; scopes nest. Keep one only across
  // plain code, never across a sequence's wait (other parts draw meanwhile).
  class Use {
   public:
    explicit Use(RandomStream& stream);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    RandomStream* previous_;  // the stream in use before, or none for the shared source
  };

  // The stream draws come from now, or nullptr for the shared source.
  static RandomStream* current();

 private:
  // The engine every draw takes its outputs from: the stream in use, else the shared one.
  friend std::mt19937& RandomEngine();
  struct Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace liftload
