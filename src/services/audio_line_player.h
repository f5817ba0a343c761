#pragma once

#include <cstdint>

#include "services/audio_score.h"

namespace liftload {

// Plays one line of an AudioScore from its first sample on, adding it into buffers a stretch at
// a time. Its state (phase, level, filter, noise) carries from one stretch to the next, so a line
// played in pieces makes exactly the samples of a line played in one go.
class AudioLinePlayer {
 public:
  explicit AudioLinePlayer(const AudioScore::Line& line);

  // Adds the line's next count samples to out.
  void Add(float* out, long count);
  // Moves on by count samples without sound.
  void Skip(long count);
  // Samples of the line played or skipped so far.
  long played() const { return index_; }

  // The deterministic white noise every line draws from: the next value in -1..1.
  static float NextNoise(uint32_t& state);

 private:
  void AddPartial(float* out, long count);
  void AddGlide(float* out, long count);
  void AddNoise(float* out, long count);
  void AddSweptNoise(float* out, long count);
  float Envelope(long index) const;
  double FilterStep(double input);
  void SetCutoff(double cutoff);

  const AudioScore::Line* line_;
  long index_ = 0;
  double phase_ = 0.0;
  double level_;
  double hertz_;
  uint32_t noise_;
  double filterCoefficient_ = 1.0;
  double filterState_ = 0.0;
};

}  // namespace liftload
