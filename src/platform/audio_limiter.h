#pragma once

#include <cstdint>

namespace liftload {

// Keeps the sum of the music and the effects below full scale. The gain drops at once to what
// the loudest sample needs (so no sample ever passes CEILING) and comes back smoothly over
// RELEASE_SECONDS, so that a loud moment ducks the mix briefly instead of clipping it.
class AudioLimiter {
 public:
  static constexpr float CEILING = 0.944f;  // -0.5 dBFS: music peaking at -1 dBFS passes as it is
  static constexpr float RELEASE_SECONDS = 0.08f;

  AudioLimiter();

  // Limits count samples of in and writes them as 16-bit samples to out.
  void Process(const float* in, int16_t* out, int count);
  // One sample, limited.
  float Next(float sample);

  // The gain the last sample was given, 0..1.
  float gain() const { return gain_; }

 private:
  float releasePerSample_;
  float envelope_ = 0.0f;
  float gain_ = 1.0f;
};

}  // namespace liftload
