#pragma once

#include <cstdint>
#include <vector>

namespace liftload {

// The recipe of one of the game's sounds: a list of lines (one sine partial of a note under its
// envelope, a gliding tone, a burst of filtered noise), each placed at a sample of the piece.
// The recipe is small (a few hundred lines for a piece of music); its samples are made either
// all at once (RenderWhole, for the short effects) or a block at a time as the piece plays
// (AudioScoreStream, for the music). Both add the same lines in the same order, so both make the
// same samples. In a looping piece, sound that runs past the end continues at the beginning, so
// the loop has no seam.
class AudioScore {
 public:
  static constexpr double SAMPLE_RATE = 44100.0;
  static constexpr uint32_t DEFAULT_NOISE_SEED = 0x2545F491u;

  struct Partial {
    double ratio;      // of the note's frequency
    double amplitude;  // relative
    double decay;      // exponential decay rate, 1/s (0: held)
  };
  struct Voice {
    std::vector<Partial> partials;
    double attack = 0.005;  // s, linear rise
    double release = 0.1;   // s, linear fall after the note's duration
  };

  enum class Kind { PARTIAL, GLIDE, NOISE, SWEPT_NOISE };
  // One line: total samples from sample first on. The fields a kind does not use stay 0.
  struct Line {
    Kind kind = Kind::PARTIAL;
    long first = 0;
    long total = 0;
    double level = 1.0;           // starting amplitude
    double decayPerSample = 1.0;  // the level's factor from one sample to the next
    // PARTIAL: cycles per sample, and the note's envelope in samples.
    double increment = 0.0;
    long held = 0;
    double attackSamples = 1.0;
    double releaseSamples = 1.0;
    // GLIDE: the starting frequency in Hz and its factor per sample.
    double hertz = 0.0;
    double glidePerSample = 1.0;
    // NOISE and SWEPT_NOISE: the filter's cutoff (SWEPT_NOISE: plus up to sweep at the middle),
    // whether the high part is kept, and where in the noise the line starts.
    double cutoff = 0.0;
    double sweep = 0.0;
    bool highPass = false;
    uint32_t noiseState = 0;
  };

  // noiseSeed: where the noise of the lines starts; sounds with seeds of their own share no
  // stretch of noise.
  explicit AudioScore(double seconds, bool loop, uint32_t noiseSeed = DEFAULT_NOISE_SEED);

  // A note of a voice: one line per partial below the aliasing limit.
  void Note(double start, double hertz, double duration, double amplitude, const Voice& voice);
  // A tone gliding exponentially from one frequency to another, one line per partial.
  void Glide(double start, double duration, double fromHertz, double toHertz, double amplitude,
             double decay, const std::vector<Partial>& partials);
  // Noise through a low-pass filter (or, with highPass, what that filter takes away), with a
  // quick rise and an exponential decay.
  void NoiseBurst(double start, double duration, double amplitude, double decay, double cutoff,
                  bool highPass);
  // Noise over the whole piece through a low-pass filter that opens from cutoff by up to sweep
  // and closes again while the loudness swells and fades.
  void SweptNoise(double cutoff, double sweep);

  long size() const { return size_; }
  bool loop() const { return loop_; }
  const std::vector<Line>& lines() const { return lines_; }

  // The whole piece at once, unscaled.
  std::vector<float> RenderWhole() const;
  // The loudest sample of RenderWhole.
  float Peak() const;
  // The whole piece scaled so that its loudest sample reaches peak, as 16-bit samples.
  std::vector<int16_t> RenderPcm(float peak) const;

 private:
  long SampleOf(double seconds) const;
  // Where the next noise line starts in the noise, and moves on past its samples.
  uint32_t TakeNoise(long samples);

  long size_;
  bool loop_;
  std::vector<Line> lines_;
  uint32_t noiseState_;
};

}  // namespace liftload
