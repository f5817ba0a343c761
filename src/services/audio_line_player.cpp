/*
 * Turns one score line into samples step by step: a decaying level, a phase or a noise state, and
 * index_ move on together. Add clips a request to what is left of the line and hands it to the
 * loop for the line's kind, while Skip moves the same state and leaves no output. Each sample
 * builds on the state left by the one before, so a player runs forward only and its calls must
 * follow the order of the line's samples. The line is held by pointer and must outlive the player.
 */
#include "services/audio_line_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace liftload {

namespace {

constexpr double SAMPLE_RATE = AudioScore::SAMPLE_RATE;
constexpr double GLIDE_EDGE_SECONDS = 0.003;  // a glide's rise and fall, against clicks
constexpr double NOISE_RISE_SECONDS = 0.001;

// One period of a sine, looked up with linear interpolation: far cheaper than std::sin for the
// many partial samples the music needs.
class SineTable {
 public:
  static constexpr int SIZE = 4096;

  SineTable() {
    // Runs to SIZE inclusive, because At reads index + 1: a phase of 0.9999 gives position 4095.59
    // and index 4095, whose neighbour is values_[4096].
    for (int i = 0; i <= SIZE; ++i) {
      values_[static_cast<std::size_t>(i)] =
          static_cast<float>(std::sin(2.0 * std::numbers::pi * i / SIZE));
    }
  }

  // phase in cycles, 0 <= phase < 1.
  float At(double phase) const {
    const double position = phase * SIZE;
    const auto index = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    return values_[index] + (values_[index + 1] - values_[index]) * fraction;
  }

 private:
  std::array<float, SIZE + 1> values_{};
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

}  // namespace

AudioLinePlayer::AudioLinePlayer(const AudioScore::Line& line)
    : line_(&line), level_(line.level), hertz_(line.hertz), noise_(line.noiseState) {
  SetCutoff(line.cutoff);
}

float AudioLinePlayer::NextNoise(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  // The state wraps modulo 2^32 and its upper 24 bits fit a float exactly. State 0x80000000 gives
  // 8388608 / 8388608 - 1 = 0.
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void AudioLinePlayer::SetCutoff(double cutoff) {
  // The step of a one-pole low-pass, between 0 and 1 for a positive cutoff: 1800 Hz gives about
  // 0.226, so the filter moves 22.6 % of the way to its input at each sample.
  filterCoefficient_ = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / SAMPLE_RATE);
}

double AudioLinePlayer::FilterStep(double input) {
  filterState_ += filterCoefficient_ * (input - filterState_);
  return filterState_;
}

void AudioLinePlayer::Add(float* out, long count) {
  count = std::min(count, line_->total - index_);
  if (count <= 0) {
    return;
  }
  switch (line_->kind) {
    case AudioScore::Kind::PARTIAL:
      AddPartial(out, count);
      break;
    case AudioScore::Kind::GLIDE:
      AddGlide(out, count);
      break;
    case AudioScore::Kind::NOISE:
      AddNoise(out, count);
      break;
    case AudioScore::Kind::SWEPT_NOISE:
      AddSweptNoise(out, count);
      break;
  }
}

void AudioLinePlayer::Skip(long count) {
  count = std::min(count, line_->total - index_);
  // Multiplying step by step, not with one pow over the distance, leaves the same rounding in
  // level_ as playing does, so a skipped start does not change the samples after it.
  if (line_->kind == AudioScore::Kind::PARTIAL) {
    // Only the phase and the level carry on; the same steps as AddPartial's.
    for (long i = 0; i < count; ++i) {
      level_ *= line_->decayPerSample;
      phase_ += line_->increment;
      if (phase_ >= 1.0) {
        phase_ -= 1.0;
      }
    }
    index_ += std::max(count, 0L);
    return;
  }
  // The other kinds run their real loops into a buffer nobody reads, which carries filter, noise
  // and glide along. Add moves index_ here.
  std::array<float, 256> scratch{};
  while (count > 0) {
    const long stretch = std::min<long>(count, static_cast<long>(scratch.size()));
    Add(scratch.data(), stretch);
    count -= stretch;
  }
}

float AudioLinePlayer::Envelope(long index) const {
  double level = 1.0;
  if (static_cast<double>(index) < line_->attackSamples) {
    level = static_cast<double>(index) / line_->attackSamples;
  }
  // Not an else: a note shorter than its attack is still rising when its release begins, and the
  // two factors multiply. The line ends before the release factor can drop below 0.
  if (index >= line_->held) {
    level *= 1.0 - static_cast<double>(index - line_->held) / line_->releaseSamples;
  }
  return static_cast<float>(level);
}

// The hot loop of the music: few calls, so that it stays quick in a debug build too.
void AudioLinePlayer::AddPartial(float* out, long count) {
  const SineTable& sine = Sine();
  const double increment = line_->increment;
  const double decay = line_->decayPerSample;
  for (long i = 0; i < count; ++i, ++index_) {
    out[i] += sine.At(phase_) * static_cast<float>(level_) * Envelope(index_);
    level_ *= decay;
    phase_ += increment;
    // One subtraction is enough because Note admits only frequencies below 0.45 of the sample
    // rate. At needs a phase below 1.
    if (phase_ >= 1.0) {
      phase_ -= 1.0;
    }
  }
}

void AudioLinePlayer::AddGlide(float* out, long count) {
  const double edge = GLIDE_EDGE_SECONDS * SAMPLE_RATE;
  for (long i = 0; i < count; ++i, ++index_) {
    const double rise = std::min(1.0, static_cast<double>(index_) / edge);
    // The edge is 132.3 samples. The first sample has rise 0 and the last has fade 1 / 132.3.
    const double fade = std::min(1.0, static_cast<double>(line_->total - index_) / edge);
    out[i] += static_cast<float>(Sine().At(phase_) * level_ * rise * fade);
    level_ *= line_->decayPerSample;
    phase_ += hertz_ / SAMPLE_RATE;
    phase_ -= std::floor(phase_);
    hertz_ *= line_->glidePerSample;
  }
}

void AudioLinePlayer::AddNoise(float* out, long count) {
  const double riseSamples = NOISE_RISE_SECONDS * SAMPLE_RATE;
  for (long i = 0; i < count; ++i, ++index_) {
    const double white = NextNoise(noise_);
    const double low = FilterStep(white);
    const double rise = std::min(1.0, static_cast<double>(index_) / riseSamples);
    // Taking the low-passed signal from the white noise leaves the part above the cutoff, so one
    // filter serves both cases.
    out[i] += static_cast<float>((line_->highPass ? white - low : low) * level_ * rise);
    level_ *= line_->decayPerSample;
  }
}

void AudioLinePlayer::AddSweptNoise(float* out, long count) {
  const auto total = static_cast<double>(line_->total);
  for (long i = 0; i < count; ++i, ++index_) {
    // The arch goes from 0 through 1 at the middle and back, driving cutoff and loudness together.
    // Squaring it for the loudness makes the ends softer.
    const double arch = std::sin(std::numbers::pi * static_cast<double>(index_) / total);
    SetCutoff(line_->cutoff + line_->sweep * arch);
    out[i] += static_cast<float>(FilterStep(NextNoise(noise_)) * arch * arch * level_);
  }
}

}  // namespace liftload
