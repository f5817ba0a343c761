/*
 * Defines the game's sounds as small functions that build scores, and wraps them in clips. An
 * effect consists of a length constant, a score function and an AudioSynth method that joins the
 * two with a peak level; score and clip take their length from the same constant, so they agree.
 * The two looping pieces are built once, shared, and played through AudioScoreStream at a fixed
 * gain. AssignClips connects the sounds to the fields of an AudioManager.
 */
#include "services/audio_synth.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "services/audio_manager.h"
#include "services/audio_score.h"
#include "services/audio_score_stream.h"

namespace liftload {

namespace {

constexpr double SAMPLE_RATE = AudioScore::SAMPLE_RATE;

using Partial = AudioScore::Partial;
using Voice = AudioScore::Voice;

double MidiToHertz(double note) {
  // Note 69 is 440 Hz and 12 steps double the frequency: 81 gives 880 Hz, 60 gives about 261.6 Hz.
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

int SamplesOf(double seconds) {
  // Rounds the same way as AudioScore's constructor, so the clip's stated length matches the
  // rendered samples: 0.05 s is 2205 in both.
  return static_cast<int>(std::lround(seconds * SAMPLE_RATE));
}

// An effect: short, rendered whole when first played and kept, its loudest sample at peak.
using EffectScore = AudioScore (*)();

std::shared_ptr<const AudioClip> MakeEffect(std::string name, double seconds, EffectScore score,
                                            float peak) {
  // The clip receives a function that holds just a function pointer and a float. The score itself
  // is built inside that function, not here.
  return std::make_shared<const AudioClip>(std::move(name), SamplesOf(seconds),
                                           [score, peak] { return score().RenderPcm(peak); });
}

// A piece of music: never rendered whole, each sound of it a stream of blocks at a fixed gain.
std::shared_ptr<const AudioClip> MakeMusic(std::string name,
                                           std::shared_ptr<const AudioScore> score, float gain) {
  const auto samples = static_cast<int>(score->size());
  return std::make_shared<const AudioClip>(
      std::move(name), samples,
      [score, gain]() -> std::unique_ptr<AudioStream> {
        // Each call makes a stream with its own position and players. They share the score, which
        // is const and kept alive by the captured pointer.
        return std::make_unique<AudioScoreStream>(score, gain);
      },
      AudioClip::Streamed{});
}

// Voices of the instruments, by their partials.
const Voice BELL{
    {{1.0, 1.0, 3.0}, {2.0, 0.3, 5.0}, {3.01, 0.12, 8.0}, {4.17, 0.05, 12.0}}, 0.004, 0.3};
const Voice BRIGHT_BELL{
    {{1.0, 1.0, 3.5}, {2.0, 0.5, 5.0}, {3.0, 0.3, 7.0}, {4.0, 0.15, 9.0}}, 0.003, 0.25};
// Slow decays let a long note stand: after the 0.78 s of the fanfare's last note the fundamental
// is still at about 63 %.
const Voice BRASS{{{1.0, 1.0, 0.6},
                   {2.0, 0.55, 0.8},
                   {3.0, 0.35, 1.2},
                   {4.0, 0.2, 1.6},
                   {5.0, 0.12, 2.0},
                   {6.0, 0.07, 2.5}},
                  0.025,
                  0.12};
// The tenth harmonic falls to about 37 % within 25 ms, so it is heard as the knock of the stroke
// rather than as pitch.
const Voice MARIMBA{{{1.0, 1.0, 6.0}, {4.0, 0.12, 18.0}, {10.0, 0.03, 40.0}}, 0.002, 0.05};
// The fundamental does not decay, so its shape comes from the envelope alone. A chord's release of
// 0.9 s outlasts the 0.5 s rise of the next, and the chords melt into each other.
const Voice PAD{{{1.0, 1.0, 0.0}, {2.0, 0.25, 0.3}}, 0.5, 0.9};
const Voice FLUTE{{{1.0, 1.0, 0.3}, {2.0, 0.15, 0.5}, {3.0, 0.05, 0.8}}, 0.06, 0.25};
const Voice SOFT_BASS{{{1.0, 1.0, 0.8}, {2.0, 0.3, 1.2}}, 0.02, 0.2};
// At a decay of 7 per second a note of 0.2 s has sunk to about a quarter before its release
// begins.
const Voice PLUCK_BASS{{{1.0, 1.0, 7.0}, {2.0, 0.5, 9.0}, {3.0, 0.25, 12.0}}, 0.004, 0.05};
const Voice STAB{{{1.0, 1.0, 9.0}, {2.0, 0.4, 12.0}, {3.0, 0.2, 15.0}}, 0.003, 0.04};
// Odd harmonics only, as in a square wave, which gives a hollow tone.
const Voice LEAD{
    {{1.0, 1.0, 1.5}, {3.0, 0.33, 2.5}, {5.0, 0.18, 3.5}, {7.0, 0.08, 5.0}}, 0.008, 0.06};

// A note of a piece: where it starts and how long it lasts, in beats, and its MIDI pitch.
struct Note {
  double beat;
  double beats;
  int pitch;
};

void PlayNotes(AudioScore& score, const std::vector<Note>& notes, double secondsPerBeat,
               double amplitude, const Voice& voice) {
  for (const Note& note : notes) {
    // Beats become seconds here: beat 1.5 at 0.75 s per beat starts at 1.125 s. The voice's
    // release comes on top of the duration, so a note rings on into the one that follows it
    // directly.
    score.Note(note.beat * secondsPerBeat, MidiToHertz(note.pitch), note.beats * secondsPerBeat,
               amplitude, voice);
  }
}

constexpr double SOFT_BELL_SECONDS = 1.0;

AudioScore SoftBellScore() {
  AudioScore score(SOFT_BELL_SECONDS, false);
  // In an effect the amplitudes count only relative to each other, since RenderPcm scales the sum
  // to the peak given to MakeEffect. The note needs 0.5 + 0.3 s and ends within the piece.
  score.Note(0.0, MidiToHertz(69), 0.5, 0.5, BELL);  // A4: lower and shorter than a full lift
  return score;
}

constexpr double RISING_CHORD_SECONDS = 1.3;

AudioScore RisingChordScore() {
  AudioScore score(RISING_CHORD_SECONDS, false);
  const std::array<int, 4> chord{72, 76, 79, 84};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < chord.size(); ++i) {
    // The notes enter 0.06 s apart and ring on together. The last starts at 0.18 s and ends at
    // 1.23 s, inside the 1.3 s; a longer chord needs a longer piece.
    score.Note(0.06 * static_cast<double>(i), MidiToHertz(chord[i]), 0.8, 0.3, BRIGHT_BELL);
  }
  return score;
}

constexpr double BUZZ_SECONDS = 0.42;

AudioScore BuzzScore() {
  AudioScore score(BUZZ_SECONDS, false);
  std::vector<Partial> saw;
  for (int k = 1; k <= 9; ++k) {
    // Amplitudes of 1/k over the first nine harmonics approximate a sawtooth. The decay of 0.0 has
    // no effect here, because Glide takes its decay from its own argument and ignores that of the
    // partials.
    saw.push_back({static_cast<double>(k), 1.0 / k, 0.0});
  }
  // Two pulses, from 0 to 0.17 s and from 0.21 to 0.38 s, with a gap of 0.04 s between them.
  for (double start : {0.0, 0.21}) {
    // The pair starts and ends 6 Hz apart, so the fundamentals beat about six times a second and
    // the higher harmonics correspondingly faster.
    score.Glide(start, 0.17, 150.0, 140.0, 0.4, 4.0, saw);
    score.Glide(start, 0.17, 156.0, 146.0, 0.25, 4.0, saw);  // beats against the first: rough
  }
  return score;
}

constexpr double CLICK_SECONDS = 0.05;

AudioScore ClickScore() {
  AudioScore score(CLICK_SECONDS, false, 0x5BD1E995u);
  // Two partials, at 1900 and 2850 Hz, that lose most of their strength within the 10 ms hold.
  // With its release the note lasts 0.04 s of the 0.05 s.
  score.Note(0.0, 1900.0, 0.01, 0.6, {{{1.0, 1.0, 160.0}, {1.5, 0.3, 220.0}}, 0.0005, 0.03});
  score.NoiseBurst(0.0, 0.012, 0.35, 300.0, 5000.0, true);
  return score;
}

constexpr double FALLING_BLIP_SECONDS = 0.2;

AudioScore FallingBlipScore() {
  AudioScore score(FALLING_BLIP_SECONDS, false);
  // Falls by more than an octave, with a quieter partial an octave above. The decay of 10 per
  // second leaves about 17 % of the level at the end, before the closing fade.
  score.Glide(0.0, 0.18, 900.0, 380.0, 0.6, 10.0, {{1.0, 1.0, 0.0}, {2.0, 0.2, 0.0}});
  return score;
}

constexpr double WHOOSH_SECONDS = 0.4;

AudioScore WhooshScore() {
  AudioScore score(WHOOSH_SECONDS, false);
  // The filter opens and closes while the loudness swells and fades: air rushing past.
  score.SweptNoise(300.0, 2700.0);
  return score;
}

constexpr double TICK_SECONDS = 0.03;

AudioScore TickScore() {
  AudioScore score(TICK_SECONDS, false, 0x6C8E9CF5u);
  // The note ends after 0.004 + 0.02 s, within the 0.03 s of the piece.
  score.Note(0.0, 3800.0, 0.004, 0.5, {{{1.0, 1.0, 400.0}}, 0.0003, 0.02});
  score.NoiseBurst(0.0, 0.006, 0.2, 600.0, 7000.0, true);
  return score;
}

constexpr double FANFARE_SECONDS = 1.6;

AudioScore FanfareScore() {
  constexpr double BEAT = 0.13;
  AudioScore score(FANFARE_SECONDS, false);
  // The three short notes lead to a held one at beat 3, which is 0.39 s; with its release it ends
  // at 1.29 s.
  const std::vector<Note> melody{{0, 1, 67}, {1, 1, 72}, {2, 1, 76}, {3, 6, 79}};  // G4 C5 E5 G5
  PlayNotes(score, melody, BEAT, 0.3, BRASS);
  const std::vector<Note> chord{{3, 6, 60}, {3, 6, 64}, {3, 6, 67}};  // C major under the top
  // Starts together with the melody's held note, at less than half its amplitude, so the top line
  // stays in front.
  PlayNotes(score, chord, BEAT, 0.14, BRASS);
  return score;
}

constexpr double START_JINGLE_SECONDS = 0.75;

AudioScore StartJingleScore() {
  AudioScore score(START_JINGLE_SECONDS, false);
  score.Note(0.0, MidiToHertz(72), 0.12, 0.5, MARIMBA);  // C5
  score.Note(0.15, MidiToHertz(79), 0.3, 0.5, MARIMBA);  // G5
  // C6, a fourth above the G5 it sounds with and much softer, so it colours that note rather than
  // standing as a third one.
  score.Note(0.15, MidiToHertz(84), 0.3, 0.15, MARIMBA);
  return score;
}

constexpr int MUSIC_BARS = 8;  // of four beats, in both pieces
constexpr double TITLE_SECONDS_PER_BEAT = 60.0 / 80.0;
// 8 bars of 4 beats at 0.75 s make 24 s, or 1058400 samples.
constexpr double TITLE_MUSIC_SECONDS = MUSIC_BARS * 4 * TITLE_SECONDS_PER_BEAT;

AudioScore TitleMusicScore() {
  constexpr double SECONDS_PER_BEAT = TITLE_SECONDS_PER_BEAT;
  constexpr int BARS = MUSIC_BARS;
  // Looping: the pad's release after the last bar continues under the first one, so the notes need
  // no room at the end.
  AudioScore score(TITLE_MUSIC_SECONDS, true);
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
      // Each bar runs through its four tones twice in half beats, an octave above the pad: 53 in
      // the pad is 65 here.
      const int tone = chords[static_cast<std::size_t>(bar)][static_cast<std::size_t>(step % 4)];
      arpeggio.push_back({start + step * 0.5, 0.5, tone + 12});
    }
    // Takes the chord's first entry, so the tones must be listed from the lowest up. In the first
    // bar 53 gives F at 41; in the seventh bar it is D at 38, below F, G and B.
    const int root = chords[static_cast<std::size_t>(bar)][0] - 12;
    bass.push_back({start, 2.0, root});
    bass.push_back({start + 2.0, 2.0, root});
  }
  // Times count in beats from the start of the piece. The last note stops at beat 31.5, which
  // leaves half a beat before the loop comes round.
  const std::vector<Note> melody{
      {0, 1.5, 76},  {1.5, 0.5, 74},  {2, 2, 72},  {4, 1, 71},  {5, 1, 72},   {6, 2, 74},
      {8, 1.5, 77},  {9.5, 0.5, 76},  {10, 2, 74}, {12, 1, 76}, {13, 1, 79},  {14, 2, 76},
      {16, 1.5, 81}, {17.5, 0.5, 79}, {18, 2, 76}, {20, 1, 79}, {21, 1, 76},  {22, 2, 74},
      {24, 1, 77},   {25, 1, 76},     {26, 1, 74}, {27, 1, 71}, {28, 3.5, 72}};
  PlayNotes(score, pad, SECONDS_PER_BEAT, 0.06, PAD);
  PlayNotes(score, arpeggio, SECONDS_PER_BEAT, 0.07, MARIMBA);
  PlayNotes(score, bass, SECONDS_PER_BEAT, 0.16, SOFT_BASS);
  PlayNotes(score, melody, SECONDS_PER_BEAT, 0.14, FLUTE);
  return score;
}

constexpr double STAGE_SECONDS_PER_BEAT = 60.0 / 120.0;
// 32 beats at 0.5 s make 16 s, or 705600 samples.
constexpr double STAGE_MUSIC_SECONDS = MUSIC_BARS * 4 * STAGE_SECONDS_PER_BEAT;

AudioScore StageMusicScore() {
  constexpr double SECONDS_PER_BEAT = STAGE_SECONDS_PER_BEAT;
  constexpr int BARS = MUSIC_BARS;
  AudioScore score(STAGE_MUSIC_SECONDS, true);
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
  // roots, chordStarts and chordBeats run parallel to chords: entry 6 is the F at beat 24 and
  // entry 7 the G at beat 26, two beats each. Each start is the sum of the beats before it, and
  // all of them add up to 32, so a change to one table has to be carried through the others.
  const std::array<int, 9> roots{48, 43, 45, 41, 48, 43, 41, 43, 48};
  const std::array<double, 9> chordStarts{0, 4, 8, 12, 16, 20, 24, 26, 28};
  const std::array<double, 9> chordBeats{4, 4, 4, 4, 4, 4, 2, 2, 4};
  std::vector<Note> bass;
  std::vector<Note> stabs;
  for (std::size_t c = 0; c < chords.size(); ++c) {
    for (double beat = 0; beat < chordBeats[c]; beat += 0.5) {
      // Steps of 0.5 are exact in a double, so comparing with 0.0 is reliable here. A step such as
      // 0.1 would not be.
      const bool offBeat = std::fmod(beat, 1.0) != 0.0;
      // The bass jumps between the root and its octave, 48 and 60 for C. A note of 0.4 beats lasts
      // 0.2 s, and with a release of 0.05 s it ends just as the next one starts.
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
  // The two phrases fill beats 0 to 8 and 16 to 24. The notes in middle fill 8 to 16 and 24 to 32,
  // so the parts interlock without overlapping.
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
  // The list need not be sorted by time: each note carries its own start, and AudioScoreStream
  // orders the lines itself.
  melody.insert(melody.end(), middle.begin(), middle.end());
  PlayNotes(score, bass, SECONDS_PER_BEAT, 0.2, PLUCK_BASS);
  PlayNotes(score, stabs, SECONDS_PER_BEAT, 0.05, STAB);
  PlayNotes(score, melody, SECONDS_PER_BEAT, 0.12, LEAD);
  // The order of the NoiseBurst calls is part of the sound, since each one takes the next stretch
  // of the score's noise. Adding, moving or lengthening one changes the noise of the bursts after
  // it, and with it possibly the peak.
  for (int beat = 0; beat < BARS * 4; ++beat) {
    const double t = beat * SECONDS_PER_BEAT;
    if (beat % 2 == 0) {
      // A tone dropping from 120 to 45 Hz while it fades is heard as a drum hit. It falls on the
      // first and third beat of a bar.
      score.Glide(t, 0.16, 120.0, 45.0, 0.45, 14.0, {{1.0, 1.0, 0.0}});  // kick
    } else {
      score.NoiseBurst(t, 0.16, 0.18, 22.0, 1800.0, true);  // snare
      // A short 190 Hz tone under the noise gives the snare its body.
      score.Note(t, 190.0, 0.05, 0.12, {{{1.0, 1.0, 30.0}}, 0.001, 0.05});
    }
    // Falls halfway between beats, 0.25 s after t. The last one, at 15.75 s, still ends before the
    // loop point.
    score.NoiseBurst(t + 0.5 * SECONDS_PER_BEAT, 0.05, 0.1, 70.0, 7000.0, true);  // hat
  }
  return score;
}

constexpr double PICK_UP_SECONDS = 0.14;

AudioScore PickUpScore() {
  // The glide ends at 0.12 s, leaving 0.02 s of silence. Its pitch rises by a little over an
  // octave.
  AudioScore score(PICK_UP_SECONDS, false);
  // A soft "bloop" upwards: the falling blip's mirror, shorter and rounder.
  score.Glide(0.0, 0.12, 330.0, 700.0, 0.6, 12.0, {{1.0, 1.0, 0.0}, {3.0, 0.08, 0.0}});
  return score;
}

constexpr double STAGE_CHOICE_SECONDS = 0.32;

AudioScore StageChoiceScore() {
  AudioScore score(STAGE_CHOICE_SECONDS, false, 0x3A7F2B19u);
  // Two struck bars a fifth apart at once: a bright, wooden "yes".
  score.Note(0.0, MidiToHertz(81), 0.08, 0.45, MARIMBA);  // A5
  score.Note(0.0, MidiToHertz(88), 0.08, 0.3, MARIMBA);   // E6
  // 353 samples of noise above about 4000 Hz mark the moment of the stroke; the marimba partials
  // carry the pitch.
  score.NoiseBurst(0.0, 0.008, 0.15, 500.0, 4000.0, true);
  return score;
}

constexpr double SLIDE_IN_SECONDS = 0.5;

AudioScore SlideInScore() {
  AudioScore score(SLIDE_IN_SECONDS, false, 0x9E3779B9u);
  // A rising sweep of a soft bell's tone over a breath of air: the stage select slides in.
  score.Glide(0.02, 0.3, 784.0, 3136.0, 0.5, 3.0, {{1.0, 1.0, 0.0}, {2.0, 0.2, 0.0}});
  // Struck at 0.3 s, 20 ms before the glide ends at 0.32 s, so the bell takes over without a gap.
  score.Note(0.3, MidiToHertz(96), 0.04, 0.2, BELL);  // C7, where the sweep arrives
  // Covers the whole 0.5 s, with the cutoff reaching 8000 Hz at 0.25 s.
  score.SweptNoise(3000.0, 5000.0);
  return score;
}

// The music's gains, measured once from the whole piece (AudioScore::Peak: 0.5835 for the title,
// 0.7607 for the stage) so that each peaks at -1 dBFS (0.891) at full volume. A change to a
// recipe needs its gain measured again (a test holds the peaks to -1 dBFS).
constexpr float TITLE_MUSIC_GAIN = 1.5275f;
// Worked out as 0.89125 / 0.7607 = 1.1716.
constexpr float STAGE_MUSIC_GAIN = 1.1716f;

}  // namespace

std::shared_ptr<const AudioClip> AudioSynth::SoftBell() {
  // The last argument is the absolute height of the loudest sample, so these values set how loud
  // the effects are against each other, whatever amplitudes their scores use.
  return MakeEffect("softBell", SOFT_BELL_SECONDS, &SoftBellScore, 0.55f);
}

std::shared_ptr<const AudioClip> AudioSynth::RisingChord() {
  return MakeEffect("risingChord", RISING_CHORD_SECONDS, &RisingChordScore, 0.7f);
}

std::shared_ptr<const AudioClip> AudioSynth::Buzz() {
  return MakeEffect("buzz", BUZZ_SECONDS, &BuzzScore, 0.6f);
}

std::shared_ptr<const AudioClip> AudioSynth::Click() {
  return MakeEffect("click", CLICK_SECONDS, &ClickScore, 0.6f);
}

std::shared_ptr<const AudioClip> AudioSynth::FallingBlip() {
  return MakeEffect("fallingBlip", FALLING_BLIP_SECONDS, &FallingBlipScore, 0.55f);
}

std::shared_ptr<const AudioClip> AudioSynth::Whoosh() {
  return MakeEffect("whoosh", WHOOSH_SECONDS, &WhooshScore, 0.45f);
}

std::shared_ptr<const AudioClip> AudioSynth::Tick() {
  return MakeEffect("tick", TICK_SECONDS, &TickScore, 0.45f);
}

std::shared_ptr<const AudioClip> AudioSynth::Fanfare() {
  return MakeEffect("fanfare", FANFARE_SECONDS, &FanfareScore, 0.7f);
}

std::shared_ptr<const AudioClip> AudioSynth::StartJingle() {
  return MakeEffect("startJingle", START_JINGLE_SECONDS, &StartJingleScore, 0.65f);
}

std::shared_ptr<const AudioClip> AudioSynth::PickUp() {
  return MakeEffect("pickUp", PICK_UP_SECONDS, &PickUpScore, 0.55f);
}

std::shared_ptr<const AudioClip> AudioSynth::StageChoice() {
  return MakeEffect("stageChoice", STAGE_CHOICE_SECONDS, &StageChoiceScore, 0.6f);
}

std::shared_ptr<const AudioClip> AudioSynth::SlideIn() {
  return MakeEffect("slideIn", SLIDE_IN_SECONDS, &SlideInScore, 0.5f);
}

std::shared_ptr<const AudioScore> AudioSynth::TitleMusicScore() {
  // Built at the first call and shared from then on. The full qualification is needed: inside this
  // method the bare name means the method itself, which would call itself instead of the score
  // function above.
  static const auto score = std::make_shared<const AudioScore>(::liftload::TitleMusicScore());
  return score;
}

std::shared_ptr<const AudioScore> AudioSynth::StageMusicScore() {
  // Built once and qualified for the same reasons as the title's score.
  static const auto score = std::make_shared<const AudioScore>(::liftload::StageMusicScore());
  return score;
}

float AudioSynth::TitleMusicGain() {
  return TITLE_MUSIC_GAIN;
}

float AudioSynth::StageMusicGain() {
  return STAGE_MUSIC_GAIN;
}

std::shared_ptr<const AudioClip> AudioSynth::TitleMusic() {
  // Each call wraps the shared score in a new clip. PlayBGM compares clip pointers, so the music
  // runs on between screens only while the same clip object is passed, which is why the manager
  // keeps it in a field.
  return MakeMusic("titleMusic", TitleMusicScore(), TITLE_MUSIC_GAIN);
}

std::shared_ptr<const AudioClip> AudioSynth::StageMusic() {
  return MakeMusic("stageMusic", StageMusicScore(), STAGE_MUSIC_GAIN);
}

// Replaces all fourteen clip fields. The two music scores are built here if this is their first
// use, while the effects are merely wrapped. Call it before sounds are requested, since the play
// methods read the fields at the moment of the call.
void AudioSynth::AssignClips(AudioManager& manager) {
  manager.titleBGM = TitleMusic();
  manager.gameBGM = StageMusic();
  manager.buttonSE = Click();
  manager.showStageSelectSE = SlideIn();
  manager.stageSelectSE = StageChoice();
  manager.stageStartSE = StartJingle();
  manager.characterClickSE = PickUp();
  manager.characterBackSE = FallingBlip();
  manager.elevatorChimeSE = SoftBell();
  manager.elevatorJustChimeSE = RisingChord();
  manager.elevatorOverAlertSE = Buzz();
  manager.moveSE = Whoosh();
  manager.pageSE = Tick();
  manager.clearSE = Fanfare();
}

}  // namespace liftload
