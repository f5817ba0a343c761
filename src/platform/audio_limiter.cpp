#include "platform/audio_limiter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_clip.h"

namespace liftload {

AudioLimiter::AudioLimiter()
    : releasePerSample_(
          static_cast<float>(std::exp(-1.0 / (RELEASE_SECONDS * AudioClip::SAMPLE_RATE)))) {}

float AudioLimiter::Next(float sample) {
  // A NaN from a broken clip would stick in the envelope for good: it is taken as silence.
  if (std::isnan(sample)) {
    return 0.0f;
  }
  const float level = std::fabs(sample);
  envelope_ = std::max(level, envelope_ * releasePerSample_);
  gain_ = envelope_ > CEILING ? CEILING / envelope_ : 1.0f;
  // The envelope is never below the sample, so the product is at most CEILING; the clamp only
  // guards the last rounding.
  return std::clamp(sample * gain_, -CEILING, CEILING);
}

void AudioLimiter::Process(const float* in, int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    out[i] = AudioClip::ToPcm(Next(in[i]));
  }
}

}  // namespace liftload
