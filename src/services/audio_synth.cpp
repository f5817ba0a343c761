/*
 * Computes the game's sounds and its two pieces of music from sine partials and filtered noise.
 * Each Render function adds notes, glides and noise bursts into a SampleBuffer, whose Finish
 * scales the sum to a chosen peak and converts it to 16-bit samples. The public methods wrap a
 * Render function and its length in an AudioClip, and AssignClips hands the clips to the
 * AudioManager. Effects use a buffer that cuts sound off at its end, music one that wraps it round
 * to the start. A buffer is finished once, after its last sound was added.
 */
#include "services/audio_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "services/audio_manager.h"

namespace liftload {

namespace {

constexpr double SAMPLE_RATE = AudioClip::SAMPLE_RATE;
constexpr double NYQUIST_GUARD = 0.45 * SAMPLE_RATE;  // partials above this would alias

// One period of a sine, looked up with linear interpolation: far cheaper than std::sin for the
// millions of partial samples the music needs.
class SineTable {
 public:
  // The table holds SIZE + 1 values, the last closing the period, so that the interpolation can
  // read index + 1 even for a phase just below 1.
  static constexpr int SIZE = 4096;

  SineTable() {
    for (int i = 0; i <= SIZE; ++i) {
      values_[static_cast<std::size_t>(i)] =
          static_cast<float>(std::sin(2.0 * std::numbers::pi * i / SIZE));
    }
  }

  // phase in cycles, 0 <= phase < 1.
  float At(double phase) const {
    // A phase of 0.25 gives position 1024, the table's peak of 1; positions between two entries
    // are blended by their fraction.
    const double position = phase * SIZE;
    const auto index = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    return values_[index] + (values_[index + 1] - values_[index]) * fraction;
  }
  const float* Values() const { return values_.data(); }

 private:
  std::array<float, SIZE + 1> values_{};
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// Twelve semitones double the frequency, counted from note 69 at 440 Hz: note 81 gives 880 Hz and
// note 60 about 261.6 Hz.
double MidiToHertz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

struct Partial {
  double ratio;      // of the note's frequency
  double amplitude;  // relative
  double decay;      // exponential decay rate, 1/s (0: held)
};

// Partials add up to the timbre; attack and release shape all of them alike. The release comes on
// top of a note's duration, so a clip needs room for both.
struct Voice {
  std::vector<Partial> partials;
  double attack = 0.005;  // s, linear rise
  double release = 0.1;   // s, linear fall after the note's duration
};

// Deterministic white noise, so that every run makes the same sounds.
class Noise {
 public:
  float Next() {
    // The unsigned arithmetic is meant to wrap at 32 bits. The low bits of such a generator repeat
    // soon, so only the upper 24 are used; dividing by 2^23 and subtracting 1 puts them in the
    // range from -1 up to just below 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  uint32_t state_ = 0x2545F491u;
};

// A one-pole low-pass filter.
class LowPass {
 public:
  explicit LowPass(double cutoff) { SetCutoff(cutoff); }
  // The filter's state is kept when the cutoff changes, so the cutoff can be moved from sample to
  // sample without a jump in the output. RenderWhoosh relies on this.
  void SetCutoff(double cutoff) {
    coefficient_ = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / SAMPLE_RATE);
  }
  double Step(double input) {
    // Each step moves the output a fixed share of the way to the input; a higher cutoff gives a
    // larger share and lets faster changes through.
    state_ += coefficient_ * (input - state_);
    return state_;
  }

 private:
  double coefficient_ = 1.0;
  double state_ = 0.0;
};

// The samples of one clip while it is written. In a looping clip, sound that runs past the end
// continues at the beginning, so the loop has no seam.
class SampleBuffer {
 public:
  SampleBuffer(double seconds, bool loop)
      : samples_(static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE)), 0.0f), loop_(loop) {}

  void Add(long index, double value) {
    const long size = static_cast<long>(samples_.size());
    if (loop_) {
      // The remainder of a negative number is negative in C++, so a looping buffer must be given
      // indexes from 0 up.
      index %= size;
    } else if (index < 0 || index >= size) {
      return;
    }
    samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
  }

  // Adds one note: an envelope of attack, hold and release is computed once, then each partial is
  // added under it. The title's last pad chord starts at 21 s, is held for 3 s and released over
  // 0.9 s; it ends at 24.9 s in a 24 s loop, so its tail sounds over the beginning.
  void Note(double start, double hertz, double duration, double amplitude, const Voice& voice) {
    const long first = std::lround(start * SAMPLE_RATE);
    const long held = std::lround(duration * SAMPLE_RATE);
    const long total = held + std::lround(voice.release * SAMPLE_RATE);
    // At least one sample, so that a zero attack or release does not divide by zero.
    const double attackSamples = std::max(voice.attack * SAMPLE_RATE, 1.0);
    const double releaseSamples = std::max(voice.release * SAMPLE_RATE, 1.0);
    // The envelope is shared by the partials; each partial adds its own decay on top.
    envelope_.resize(static_cast<std::size_t>(std::max(total, 0L)));
    // The buffer is reused from note to note, and resizing may move it, so the pointer is taken
    // afterwards. Old values in it do no harm, as the loop writes each entry up to total.
    float* envelope = envelope_.data();
    for (long i = 0; i < total; ++i) {
      double level = 1.0;
      if (i < attackSamples) {
        level = static_cast<double>(i) / attackSamples;
      }
      // The release multiplies the level and does not replace it, so a note shorter than its
      // attack still fades from the level it reached without a jump.
      if (i >= held) {
        level *= 1.0 - static_cast<double>(i - held) / releaseSamples;
      }
      envelope[i] = static_cast<float>(level);
    }
    for (const Partial& partial : voice.partials) {
      const double frequency = hertz * partial.ratio;
      if (frequency < NYQUIST_GUARD) {
        // The decay rate becomes a factor per sample. A rate of 3 leaves e^-3, about 5 percent,
        // after one second.
        AddPartial(first, total, frequency / SAMPLE_RATE, amplitude * partial.amplitude,
                   std::exp(-partial.decay / SAMPLE_RATE));
      }
    }
  }

  // A tone gliding exponentially from one frequency to another, with harmonics.
  void Glide(double start, double duration, double fromHertz, double toHertz, double amplitude,
             double decay, const std::vector<Partial>& partials) {
    const long first = std::lround(start * SAMPLE_RATE);
    const long total = std::lround(duration * SAMPLE_RATE);
    // Multiplying the frequency by the same factor at each sample makes the pitch fall or rise
    // evenly to the ear: a glide from 900 to 380 Hz passes about 585 Hz halfway, not 640.
    const double glidePerSample = std::pow(toHertz / fromHertz, 1.0 / static_cast<double>(total));
    const double decayPerSample = std::exp(-decay / SAMPLE_RATE);
    const double attackSamples = 0.003 * SAMPLE_RATE;
    for (const Partial& partial : partials) {
      double hertz = fromHertz * partial.ratio;
      double level = amplitude * partial.amplitude;
      double phase = 0.0;
      for (long i = 0; i < total; ++i) {
        // Ramps of 3 ms at both ends keep the tone from starting or stopping with a click.
        const double rise = std::min(1.0, static_cast<double>(i) / attackSamples);
        const double fade = std::min(1.0, static_cast<double>(total - i) / attackSamples);
        Add(first + i, Sine().At(phase) * level * rise * fade);
        level *= decayPerSample;
        // The phase is summed up step by step, since the frequency changes all the time; computing
        // it from the elapsed time and the current frequency would make the wave jump.
        phase += hertz / SAMPLE_RATE;
        phase -= std::floor(phase);
        hertz *= glidePerSample;
      }
    }
  }

  // Noise through a low-pass filter (or, with highPass, what that filter takes away), with a
  // quick rise and an exponential decay.
  void NoiseBurst(double start, double duration, double amplitude, double decay, double cutoff,
                  bool highPass) {
    const long first = std::lround(start * SAMPLE_RATE);
    const long total = std::lround(duration * SAMPLE_RATE);
    const double decayPerSample = std::exp(-decay / SAMPLE_RATE);
    // The filter starts fresh for each burst, while noise_ runs on, so repeated bursts in a clip
    // are alike but not identical.
    LowPass filter(cutoff);
    double level = amplitude;
    for (long i = 0; i < total; ++i) {
      const double white = noise_.Next();
      const double low = filter.Step(white);
      // The burst has a 1 ms rise but no closing ramp. Callers choose decay times duration near
      // 3.5, so that only about 3 percent of the level is left at the end; a slower decay would
      // end in a click.
      const double rise = std::min(1.0, static_cast<double>(i) / (0.001 * SAMPLE_RATE));
      Add(first + i, (highPass ? white - low : low) * level * rise);
      level *= decayPerSample;
    }
  }

  // Scales the clip so that its loudest sample reaches peak, as 16-bit samples.
  std::vector<int16_t> Finish(float peak) {
    float loudest = 0.0f;
    for (float sample : samples_) {
      loudest = std::max(loudest, std::fabs(sample));
    }
    // A silent buffer keeps a gain of 1 instead of dividing by zero.
    const float gain = loudest > 0.0f ? peak / loudest : 1.0f;
    std::vector<int16_t> pcm(samples_.size());
    std::transform(samples_.begin(), samples_.end(), pcm.begin(),
                   [gain](float sample) { return AudioClip::ToPcm(sample * gain); });
    // Swapping with an empty vector gives the memory back at once, which clear would not do. The
    // buffer has no samples afterwards, so nothing can be added to it.
    std::vector<float>().swap(samples_);
    return pcm;
  }

  Noise& noise() { return noise_; }
  std::vector<float>& samples() { return samples_; }

 private:
  // The hot loop of the music: plain pointers and no calls, so that it stays quick in a debug
  // build too. Writes total samples of a decaying sine under envelope_ from sample first on.
  void AddPartial(long first, long total, double increment, double level, double decayPerSample) {
    const long size = static_cast<long>(samples_.size());
    float* out = samples_.data();
    const float* envelope = envelope_.data();
    const float* table = Sine().Values();
    double phase = 0.0;
    // Only the start needs a remainder. From there the index grows by one per sample, so a single
    // subtraction at the end of the buffer keeps it in range, however often a long note goes
    // round.
    long index = loop_ ? first % size : first;
    for (long i = 0; i < total; ++i, ++index) {
      if (index >= size) {
        if (!loop_) {
          return;
        }
        index -= size;
      }
      const double position = phase * SineTable::SIZE;
      const auto whole = static_cast<long>(position);
      const auto fraction = static_cast<float>(position - static_cast<double>(whole));
      const float sine = table[whole] + (table[whole + 1] - table[whole]) * fraction;
      if (index >= 0) {
        out[index] += sine * static_cast<float>(level) * envelope[i];
      }
      level *= decayPerSample;
      phase += increment;
      // One subtraction is enough, because Note lets through only partials below 0.45 of the
      // sample rate, so the phase grows by less than 0.45 per sample. It must stay below 1 for the
      // table lookup.
      if (phase >= 1.0) {
        phase -= 1.0;
      }
    }
  }

  std::vector<float> samples_;
  std::vector<float> envelope_;
  bool loop_;
  Noise noise_;
};

// A clip of the given length whose samples render makes when the clip is first played.
std::shared_ptr<const AudioClip> MakeClip(std::string name, double seconds,
                                          std::vector<int16_t> (*render)()) {
  // The length is rounded exactly as SampleBuffer rounds its own, so the clip and its Render
  // function have to use the same seconds constant to agree on the number of samples.
  return std::make_shared<const AudioClip>(
      std::move(name), static_cast<int>(std::lround(seconds * SAMPLE_RATE)), render);
}

// Voices of the instruments, by their partials.
const Voice BELL{
    {{1.0, 1.0, 3.0}, {2.0, 0.3, 5.0}, {3.01, 0.12, 8.0}, {4.17, 0.05, 12.0}}, 0.004, 0.3};
// The partials are whole multiples of the note, where BELL has 3.01 and 4.17; this one sounds
// clearer and blends better in a chord.
const Voice BRIGHT_BELL{
    {{1.0, 1.0, 3.5}, {2.0, 0.5, 5.0}, {3.0, 0.3, 7.0}, {4.0, 0.15, 9.0}}, 0.003, 0.25};
// The 25 ms attack and slow decay give a blown sound, and the upper partials die away first, so a
// held note grows duller.
const Voice BRASS{{{1.0, 1.0, 0.6},
                   {2.0, 0.55, 0.8},
                   {3.0, 0.35, 1.2},
                   {4.0, 0.2, 1.6},
                   {5.0, 0.12, 2.0},
                   {6.0, 0.07, 2.5}},
                  0.025,
                  0.12};
// The upper partials are gone almost at once, which leaves a short knock followed by a plain,
// quickly fading tone.
const Voice MARIMBA{{{1.0, 1.0, 6.0}, {4.0, 0.12, 18.0}, {10.0, 0.03, 40.0}}, 0.002, 0.05};
// The fundamental does not decay. With a rise of 0.5 s and a release of 0.9 s, one chord melts
// into the next.
const Voice PAD{{{1.0, 1.0, 0.0}, {2.0, 0.25, 0.3}}, 0.5, 0.9};
const Voice FLUTE{{{1.0, 1.0, 0.3}, {2.0, 0.15, 0.5}, {3.0, 0.05, 0.8}}, 0.06, 0.25};
const Voice SOFT_BASS{{{1.0, 1.0, 0.8}, {2.0, 0.3, 1.2}}, 0.02, 0.2};
const Voice PLUCK_BASS{{{1.0, 1.0, 7.0}, {2.0, 0.5, 9.0}, {3.0, 0.25, 12.0}}, 0.004, 0.05};
const Voice STAB{{{1.0, 1.0, 9.0}, {2.0, 0.4, 12.0}, {3.0, 0.2, 15.0}}, 0.003, 0.04};
// Only odd partials, as in a square wave, for a hollow tone that stands out from the other voices.
const Voice LEAD{
    {{1.0, 1.0, 1.5}, {3.0, 0.33, 2.5}, {5.0, 0.18, 3.5}, {7.0, 0.08, 5.0}}, 0.008, 0.06};

// A note of a piece: where it starts and how long it lasts, in beats, and its MIDI pitch.
struct Note {
  double beat;
  double beats;
  int pitch;
};

// Turns beats into seconds: at 0.75 s per beat, a note at beat 1.5 lasting 0.5 beats starts at
// 1.125 s and is held for 0.375 s. Notes may come in any order, as each carries its own start.
void PlayNotes(SampleBuffer& buffer, const std::vector<Note>& notes, double secondsPerBeat,
               double amplitude, const Voice& voice) {
  for (const Note& note : notes) {
    buffer.Note(note.beat * secondsPerBeat, MidiToHertz(note.pitch), note.beats * secondsPerBeat,
                amplitude, voice);
  }
}

// Leaves room for the note's 0.9 s and the 0.3 s release of BELL; the sound would be cut off in a
// shorter clip. The other effects keep a similar margin.
constexpr double SOFT_BELL_SECONDS = 1.4;

std::vector<int16_t> RenderSoftBell() {
  SampleBuffer buffer(SOFT_BELL_SECONDS, false);
  buffer.Note(0.0, MidiToHertz(76), 0.9, 0.5, BELL);  // E5
  return buffer.Finish(0.55f);
}

constexpr double RISING_CHORD_SECONDS = 1.3;

std::vector<int16_t> RenderRisingChord() {
  SampleBuffer buffer(RISING_CHORD_SECONDS, false);
  const std::array<int, 4> chord{72, 76, 79, 84};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < chord.size(); ++i) {
    // The notes enter 0.06 s apart and ring on together; the last starts at 0.18 s and has faded
    // by 1.23 s, inside the 1.3 s clip.
    buffer.Note(0.06 * static_cast<double>(i), MidiToHertz(chord[i]), 0.8, 0.3, BRIGHT_BELL);
  }
  return buffer.Finish(0.7f);
}

constexpr double BUZZ_SECONDS = 0.42;

std::vector<int16_t> RenderBuzz() {
  SampleBuffer buffer(BUZZ_SECONDS, false);
  std::vector<Partial> saw;
  for (int k = 1; k <= 9; ++k) {
    // Harmonics at strengths 1, 1/2, 1/3 and so on approximate a sawtooth wave, whose many
    // overtones make the buzz harsh.
    saw.push_back({static_cast<double>(k), 1.0 / k, 0.0});
  }
  // Two pulses of 0.17 s with a gap of 0.04 s between them. In each, the two tones stay about 6 Hz
  // apart from start to end.
  for (double start : {0.0, 0.21}) {
    buffer.Glide(start, 0.17, 150.0, 140.0, 0.4, 4.0, saw);
    buffer.Glide(start, 0.17, 156.0, 146.0, 0.25, 4.0, saw);  // beats against the first: rough
  }
  return buffer.Finish(0.6f);
}

constexpr double CLICK_SECONDS = 0.05;

std::vector<int16_t> RenderClick() {
  SampleBuffer buffer(CLICK_SECONDS, false);
  // The decay rates of 160 and 220 end the tone within a few hundredths of a second; together with
  // the bright noise below it is heard as a tap, not as a pitch.
  buffer.Note(0.0, 1900.0, 0.01, 0.6, {{{1.0, 1.0, 160.0}, {1.5, 0.3, 220.0}}, 0.0005, 0.03});
  buffer.NoiseBurst(0.0, 0.012, 0.35, 300.0, 5000.0, true);
  return buffer.Finish(0.6f);
}

constexpr double FALLING_BLIP_SECONDS = 0.2;

std::vector<int16_t> RenderFallingBlip() {
  SampleBuffer buffer(FALLING_BLIP_SECONDS, false);
  buffer.Glide(0.0, 0.18, 900.0, 380.0, 0.6, 10.0, {{1.0, 1.0, 0.0}, {2.0, 0.2, 0.0}});
  return buffer.Finish(0.55f);
}

constexpr double WHOOSH_SECONDS = 0.4;

std::vector<int16_t> RenderWhoosh() {
  SampleBuffer buffer(WHOOSH_SECONDS, false);
  const auto total = static_cast<long>(buffer.samples().size());
  LowPass filter(300.0);
  for (long i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(total);
    // The filter opens and closes while the loudness swells and fades: air rushing past.
    filter.SetCutoff(300.0 + 2700.0 * std::sin(std::numbers::pi * t));
    // The squared sine is 0 at the start and falls back towards 0 at the end, so the clip needs no
    // ramps. At the middle the sound is loudest and the cutoff highest, at 3000 Hz.
    const double swell = std::pow(std::sin(std::numbers::pi * t), 2.0);
    buffer.Add(i, filter.Step(buffer.noise().Next()) * swell);
  }
  return buffer.Finish(0.45f);
}

constexpr double TICK_SECONDS = 0.03;

std::vector<int16_t> RenderTick() {
  SampleBuffer buffer(TICK_SECONDS, false);
  buffer.Note(0.0, 3800.0, 0.004, 0.5, {{{1.0, 1.0, 400.0}}, 0.0003, 0.02});
  buffer.NoiseBurst(0.0, 0.006, 0.2, 600.0, 7000.0, true);
  return buffer.Finish(0.45f);
}

constexpr double FANFARE_SECONDS = 1.6;

std::vector<int16_t> RenderFanfare() {
  constexpr double BEAT = 0.13;
  SampleBuffer buffer(FANFARE_SECONDS, false);
  // Three quick notes lead to a top note of six beats. The chord below starts with it on beat 3;
  // both are held until beat 9, at 1.17 s.
  const std::vector<Note> melody{{0, 1, 67}, {1, 1, 72}, {2, 1, 76}, {3, 6, 79}};  // G4 C5 E5 G5
  PlayNotes(buffer, melody, BEAT, 0.3, BRASS);
  const std::vector<Note> chord{{3, 6, 60}, {3, 6, 64}, {3, 6, 67}};  // C major under the top
  PlayNotes(buffer, chord, BEAT, 0.14, BRASS);
  return buffer.Finish(0.7f);
}

constexpr double START_JINGLE_SECONDS = 0.75;

std::vector<int16_t> RenderStartJingle() {
  SampleBuffer buffer(START_JINGLE_SECONDS, false);
  buffer.Note(0.0, MidiToHertz(72), 0.12, 0.5, MARIMBA);  // C5
  buffer.Note(0.15, MidiToHertz(79), 0.3, 0.5, MARIMBA);  // G5
  // The higher octave is mixed in softly, to brighten the second note without being heard as a
  // note of its own.
  buffer.Note(0.15, MidiToHertz(84), 0.3, 0.15, MARIMBA);
  return buffer.Finish(0.65f);
}

// Both clip lengths and the loops that write bars and drums depend on this number, while the
// chords and melodies are written out for eight bars. A change needs new tables as well.
constexpr int MUSIC_BARS = 8;  // of four beats, in both pieces
constexpr double TITLE_SECONDS_PER_BEAT = 60.0 / 80.0;
// 8 bars of 4 beats at 0.75 s make 24 s. The length has to be a whole number of bars, or the loop
// would stumble at its seam.
constexpr double TITLE_MUSIC_SECONDS = MUSIC_BARS * 4 * TITLE_SECONDS_PER_BEAT;

std::vector<int16_t> RenderTitleMusic() {
  constexpr double SECONDS_PER_BEAT = TITLE_SECONDS_PER_BEAT;
  constexpr int BARS = MUSIC_BARS;
  SampleBuffer buffer(TITLE_MUSIC_SECONDS, true);
  // Fmaj7 Em7 Dm7 Cmaj7 Fmaj7 Em7 Dm7-G7 C: a slow walk down and home again.
  const std::array<std::array<int, 4>, BARS> chords{{{53, 57, 60, 64},
                                                     {52, 55, 59, 62},
                                                     {50, 53, 57, 60},
                                                     {48, 52, 55, 59},
                                                     {53, 57, 60, 64},
                                                     {52, 55, 59, 62},
                                                     {50, 53, 55, 59},
                                                     {48, 52, 55, 60}}};
  std::vector<Note> pad;
  std::vector<Note> arpeggio;
  std::vector<Note> bass;
  for (int bar = 0; bar < BARS; ++bar) {
    const double start = bar * 4.0;
    for (int tone : chords[static_cast<std::size_t>(bar)]) {
      pad.push_back({start, 4.0, tone});
    }
    for (int step = 0; step < 8; ++step) {
      // Runs up the four chord tones twice per bar in half beats, an octave above the pad: 65, 69,
      // 72, 76 in the first bar.
      const int tone = chords[static_cast<std::size_t>(bar)][static_cast<std::size_t>(step % 4)];
      arpeggio.push_back({start + step * 0.5, 0.5, tone + 12});
    }
    // The first tone of each chord row serves as the bass, an octave down, so the rows have to
    // start with the note the bass should play.
    const int root = chords[static_cast<std::size_t>(bar)][0] - 12;
    bass.push_back({start, 2.0, root});
    bass.push_back({start + 2.0, 2.0, root});
  }
  const std::vector<Note> melody{
      {0, 1.5, 76},  {1.5, 0.5, 74},  {2, 2, 72},  {4, 1, 71},  {5, 1, 72},   {6, 2, 74},
      {8, 1.5, 77},  {9.5, 0.5, 76},  {10, 2, 74}, {12, 1, 76}, {13, 1, 79},  {14, 2, 76},
      {16, 1.5, 81}, {17.5, 0.5, 79}, {18, 2, 76}, {20, 1, 79}, {21, 1, 76},  {22, 2, 74},
      {24, 1, 77},   {25, 1, 76},     {26, 1, 74}, {27, 1, 71}, {28, 3.5, 72}};
  // The amplitudes set the mix: bass and melody lead, while the pad stays low because four of its
  // tones sound at once.
  PlayNotes(buffer, pad, SECONDS_PER_BEAT, 0.06, PAD);
  PlayNotes(buffer, arpeggio, SECONDS_PER_BEAT, 0.07, MARIMBA);
  PlayNotes(buffer, bass, SECONDS_PER_BEAT, 0.16, SOFT_BASS);
  PlayNotes(buffer, melody, SECONDS_PER_BEAT, 0.14, FLUTE);
  return buffer.Finish(0.6f);
}

constexpr double STAGE_SECONDS_PER_BEAT = 60.0 / 120.0;
constexpr double STAGE_MUSIC_SECONDS = MUSIC_BARS * 4 * STAGE_SECONDS_PER_BEAT;

std::vector<int16_t> RenderStageMusic() {
  constexpr double SECONDS_PER_BEAT = STAGE_SECONDS_PER_BEAT;
  constexpr int BARS = MUSIC_BARS;
  SampleBuffer buffer(STAGE_MUSIC_SECONDS, true);
  // C G Am F C G F-G C, two beats each for the F-G bar.
  const std::array<std::array<int, 3>, 9> chords{{{60, 64, 67},
                                                  {59, 62, 67},
                                                  {57, 60, 64},
                                                  {57, 60, 65},
                                                  {60, 64, 67},
                                                  {59, 62, 67},
                                                  {57, 60, 65},
                                                  {59, 62, 67},
                                                  {60, 64, 67}}};
  // The chords are arranged to lie close together, so their lowest tone is often not the root; the
  // G chord starts on 59 while its root is 43. Hence the separate table. The four tables are read
  // by the same index and must keep the same order.
  const std::array<int, 9> roots{48, 43, 45, 41, 48, 43, 41, 43, 48};
  const std::array<double, 9> chordStarts{0, 4, 8, 12, 16, 20, 24, 26, 28};
  // The lengths add up to 32 beats, and each start is the sum of the lengths before it.
  const std::array<double, 9> chordBeats{4, 4, 4, 4, 4, 4, 2, 2, 4};
  std::vector<Note> bass;
  std::vector<Note> stabs;
  for (std::size_t c = 0; c < chords.size(); ++c) {
    for (double beat = 0; beat < chordBeats[c]; beat += 0.5) {
      // Half-beat steps are exact in binary, so comparing the remainder with 0 is reliable.
      const bool offBeat = std::fmod(beat, 1.0) != 0.0;
      // The bass jumps between the root and its octave: 48 on the beat and 60 off it for the first
      // chord. The chord stabs fall only on the off-beats.
      bass.push_back({chordStarts[c] + beat, 0.4, roots[c] + (offBeat ? 12 : 0)});
      if (offBeat) {
        for (int tone : chords[c]) {
          stabs.push_back({chordStarts[c] + beat, 0.25, tone});
        }
      }
    }
  }
  const std::vector<Note> phraseC{{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 1, 79},
                                  {2, 0.5, 76}, {2.5, 0.5, 79}, {3, 1, 84}};
  const std::vector<Note> phraseG{{4, 0.5, 83}, {4.5, 0.5, 79}, {5, 1, 74},
                                  {6, 0.5, 79}, {6.5, 0.5, 83}, {7, 1, 86}};
  std::vector<Note> melody;
  // The two phrases fill beats 0 to 8 and return at 16 to 24; the note at 4.5 sounds again at
  // 20.5. The middle part below fills the two gaps, beats 8 to 16 and 24 to 32.
  for (double repeat : {0.0, 16.0}) {
    for (const Note& note : phraseC) {
      melody.push_back({note.beat + repeat, note.beats, note.pitch});
    }
    for (const Note& note : phraseG) {
      melody.push_back({note.beat + repeat, note.beats, note.pitch});
    }
  }
  const std::vector<Note> middle{{8, 0.5, 84},    {8.5, 0.5, 81}, {9, 1, 76},      {10, 0.5, 81},
                                 {10.5, 0.5, 84}, {11, 1, 88},    {12, 1, 84},     {13, 0.5, 81},
                                 {13.5, 0.5, 77}, {14, 1, 81},    {15, 1, 79},     {24, 0.5, 81},
                                 {24.5, 0.5, 84}, {25, 1, 81},    {26, 0.5, 83},   {26.5, 0.5, 86},
                                 {27, 1, 83},     {28, 1.5, 84},  {29.5, 0.5, 79}, {30, 0.5, 76},
                                 {30.5, 0.5, 74}, {31, 1, 72}};
  melody.insert(melody.end(), middle.begin(), middle.end());
  PlayNotes(buffer, bass, SECONDS_PER_BEAT, 0.2, PLUCK_BASS);
  PlayNotes(buffer, stabs, SECONDS_PER_BEAT, 0.05, STAB);
  PlayNotes(buffer, melody, SECONDS_PER_BEAT, 0.12, LEAD);
  // Drums for the whole piece: a kick on the first and third beat of a bar, a snare on the second
  // and fourth, and a hat halfway between beats, 0.25 s after each.
  for (int beat = 0; beat < BARS * 4; ++beat) {
    const double t = beat * SECONDS_PER_BEAT;
    if (beat % 2 == 0) {
      buffer.Glide(t, 0.16, 120.0, 45.0, 0.45, 14.0, {{1.0, 1.0, 0.0}});  // kick
    } else {
      buffer.NoiseBurst(t, 0.16, 0.18, 22.0, 1800.0, true);  // snare
      // A short low tone under the noise gives the snare its body.
      buffer.Note(t, 190.0, 0.05, 0.12, {{{1.0, 1.0, 30.0}}, 0.001, 0.05});
    }
    buffer.NoiseBurst(t + 0.5 * SECONDS_PER_BEAT, 0.05, 0.1, 70.0, 7000.0, true);  // hat
  }
  return buffer.Finish(0.6f);
}

}  // namespace

// Each call makes a new clip object, here as in the methods below, so a clip that several users
// should share has to be made once and passed on.
std::shared_ptr<const AudioClip> AudioSynth::SoftBell() {
  return MakeClip("softBell", SOFT_BELL_SECONDS, &RenderSoftBell);
}

std::shared_ptr<const AudioClip> AudioSynth::RisingChord() {
  return MakeClip("risingChord", RISING_CHORD_SECONDS, &RenderRisingChord);
}

std::shared_ptr<const AudioClip> AudioSynth::Buzz() {
  return MakeClip("buzz", BUZZ_SECONDS, &RenderBuzz);
}

std::shared_ptr<const AudioClip> AudioSynth::Click() {
  return MakeClip("click", CLICK_SECONDS, &RenderClick);
}

std::shared_ptr<const AudioClip> AudioSynth::FallingBlip() {
  return MakeClip("fallingBlip", FALLING_BLIP_SECONDS, &RenderFallingBlip);
}

std::shared_ptr<const AudioClip> AudioSynth::Whoosh() {
  return MakeClip("whoosh", WHOOSH_SECONDS, &RenderWhoosh);
}

std::shared_ptr<const AudioClip> AudioSynth::Tick() {
  return MakeClip("tick", TICK_SECONDS, &RenderTick);
}

std::shared_ptr<const AudioClip> AudioSynth::Fanfare() {
  return MakeClip("fanfare", FANFARE_SECONDS, &RenderFanfare);
}

std::shared_ptr<const AudioClip> AudioSynth::StartJingle() {
  return MakeClip("startJingle", START_JINGLE_SECONDS, &RenderStartJingle);
}

std::shared_ptr<const AudioClip> AudioSynth::TitleMusic() {
  return MakeClip("titleMusic", TITLE_MUSIC_SECONDS, &RenderTitleMusic);
}

std::shared_ptr<const AudioClip> AudioSynth::StageMusic() {
  return MakeClip("stageMusic", STAGE_MUSIC_SECONDS, &RenderStageMusic);
}

// Click and whoosh are made once and shared by the fields that use them. AudioManager tells pieces
// of music apart by pointer, so calling this again while music plays would make the same piece
// count as a new one and start over at the next request.
void AudioSynth::AssignClips(AudioManager& manager) {
  const std::shared_ptr<const AudioClip> click = Click();
  const std::shared_ptr<const AudioClip> whoosh = Whoosh();
  manager.titleBGM = TitleMusic();
  manager.gameBGM = StageMusic();
  manager.buttonSE = click;
  manager.showStageSelectSE = whoosh;
  manager.stageSelectSE = click;
  manager.stageStartSE = StartJingle();
  manager.characterClickSE = click;
  manager.characterBackSE = FallingBlip();
  manager.elevatorChimeSE = SoftBell();
  manager.elevatorJustChimeSE = RisingChord();
  manager.elevatorOverAlertSE = Buzz();
  manager.moveSE = whoosh;
  manager.pageSE = Tick();
  manager.clearSE = Fanfare();
}

}  // namespace liftload
