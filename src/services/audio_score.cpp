/*
 * Builds a piece as a list of plain line records and mixes them into samples on request. The
 * building methods turn seconds into samples, work out per-sample factors and append to lines_;
 * those that use noise also advance noiseState_, so the order of their calls decides which noise
 * each line gets. Rendering gives each line a fresh AudioLinePlayer and changes nothing in the
 * score, so it can be repeated with the same result. Peak and RenderPcm each render the whole
 * piece anew.
 */
#include "services/audio_score.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_clip.h"
#include "services/audio_line_player.h"

namespace liftload {

namespace {

// 19845 Hz, a little under half the sample rate.
constexpr double NYQUIST_GUARD = 0.45 * AudioScore::SAMPLE_RATE;  // partials above would alias

float LoudestOf(const std::vector<float>& samples) {
  float loudest = 0.0f;
  for (float sample : samples) {
    loudest = std::max(loudest, std::fabs(sample));
  }
  return loudest;
}

}  // namespace

AudioScore::AudioScore(double seconds, bool loop, uint32_t noiseSeed)
    : size_(std::lround(seconds * SAMPLE_RATE)), loop_(loop), noiseState_(noiseSeed) {}

long AudioScore::SampleOf(double seconds) const {
  return std::lround(seconds * SAMPLE_RATE);
}

uint32_t AudioScore::TakeNoise(long samples) {
  const uint32_t start = noiseState_;
  // Draws as many values as the player will, one per sample, so the next noise line begins where
  // this one stops. A burst of 0.012 s takes 529.
  for (long i = 0; i < samples; ++i) {
    AudioLinePlayer::NextNoise(noiseState_);
  }
  return start;
}

void AudioScore::Note(double start, double hertz, double duration, double amplitude,
                      const Voice& voice) {
  const long held = SampleOf(duration);
  for (const Partial& partial : voice.partials) {
    const double frequency = hertz * partial.ratio;
    if (frequency >= NYQUIST_GUARD) {
      // Drops just this partial: at 4000 Hz a ratio of 5 (20000 Hz) goes, while a ratio of 4
      // (16000 Hz) sounds.
      continue;
    }
    Line line;
    line.kind = Kind::PARTIAL;
    line.first = SampleOf(start);
    // The release follows the held part: 0.5 s with a release of 0.3 s makes 22050 + 13230 = 35280
    // samples.
    line.total = held + SampleOf(voice.release);
    line.level = amplitude * partial.amplitude;
    line.decayPerSample = std::exp(-partial.decay / SAMPLE_RATE);
    line.increment = frequency / SAMPLE_RATE;
    line.held = held;
    // At least one sample, so that Envelope never divides by zero for a voice without attack or
    // release.
    line.attackSamples = std::max(voice.attack * SAMPLE_RATE, 1.0);
    line.releaseSamples = std::max(voice.release * SAMPLE_RATE, 1.0);
    lines_.push_back(line);
  }
}

void AudioScore::Glide(double start, double duration, double fromHertz, double toHertz,
                       double amplitude, double decay, const std::vector<Partial>& partials) {
  const long total = SampleOf(duration);
  for (const Partial& partial : partials) {
    Line line;
    line.kind = Kind::GLIDE;
    line.first = SampleOf(start);
    line.total = total;
    line.level = amplitude * partial.amplitude;
    line.decayPerSample = std::exp(-decay / SAMPLE_RATE);
    line.hertz = fromHertz * partial.ratio;
    // The total-th root of the frequency ratio: multiplied in at each sample, it brings 900 Hz to
    // 380 Hz after the 7938 samples of 0.18 s.
    line.glidePerSample = std::pow(toHertz / fromHertz, 1.0 / static_cast<double>(total));
    lines_.push_back(line);
  }
}

void AudioScore::NoiseBurst(double start, double duration, double amplitude, double decay,
                            double cutoff, bool highPass) {
  Line line;
  line.kind = Kind::NOISE;
  line.first = SampleOf(start);
  line.total = SampleOf(duration);
  line.level = amplitude;
  line.decayPerSample = std::exp(-decay / SAMPLE_RATE);
  line.cutoff = cutoff;
  line.highPass = highPass;
  line.noiseState = TakeNoise(line.total);
  lines_.push_back(line);
}

void AudioScore::SweptNoise(double cutoff, double sweep) {
  Line line;
  line.kind = Kind::SWEPT_NOISE;
  // first stays 0 and level stays 1.0, so the amplitudes of other lines in the piece are relative
  // to that.
  line.total = size_;
  line.cutoff = cutoff;
  line.sweep = sweep;
  line.noiseState = TakeNoise(line.total);
  lines_.push_back(line);
}

std::vector<float> AudioScore::RenderWhole() const {
  std::vector<float> samples(static_cast<std::size_t>(size_), 0.0f);
  // Must come before the loop case, which takes a remainder by size_.
  if (size_ == 0) {
    return samples;
  }
  for (const Line& line : lines_) {
    AudioLinePlayer player(line);
    long index = line.first;
    if (loop_) {
      // The remainder of a negative number is negative in C++, hence the added size_: first -100
      // in a piece of 1000 becomes 900.
      index = ((index % size_) + size_) % size_;
    } else if (index < 0) {
      player.Skip(-index);
      index = 0;
    }
    // A looping piece takes the line round its end as often as the line needs.
    while (player.played() < line.total && index < size_) {
      const long stretch = std::min(line.total - player.played(), size_ - index);
      player.Add(samples.data() + index, stretch);
      // The player keeps its state across the wrap. A line of 500 samples at 900 in a loop of 1000
      // adds 100 at the end, then 400 from the start.
      index = loop_ ? 0 : size_;
    }
  }
  return samples;
}

float AudioScore::Peak() const {
  return LoudestOf(RenderWhole());
}

std::vector<int16_t> AudioScore::RenderPcm(float peak) const {
  const std::vector<float> samples = RenderWhole();
  const float loudest = LoudestOf(samples);
  // A silent piece keeps gain 1, which avoids a division by zero.
  const float gain = loudest > 0.0f ? peak / loudest : 1.0f;
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(),
                 [gain](float sample) { return AudioClip::ToPcm(sample * gain); });
  return pcm;
}

}  // namespace liftload
