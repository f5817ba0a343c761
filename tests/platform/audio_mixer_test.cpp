// The mixer with no device: blocks of samples asked for as SDL's callback asks for them.
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio_limiter.h"

namespace liftload {
namespace {

using Sound = AudioMixer::Sound;

// A clip of one unchanging value, so a mixed sample shows which clips are sounding and at what
// volume. The product is cut down to a whole number of samples; the tests look well past a clip's
// end, so the exact count doesn't matter to them.
std::shared_ptr<const AudioClip> Constant(const char* name, float value, double seconds) {
  return std::make_shared<const AudioClip>(
      name, std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::SAMPLE_RATE), value));
}

// The phase is counted from sample 0, so the tone starts at zero and rises. It is worked out in
// double and narrowed only after the sine is taken.
std::shared_ptr<const AudioClip> Sine(const char* name, double hertz, float amplitude,
                                      double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * AudioClip::SAMPLE_RATE));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] =
        amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz *
                                                static_cast<double>(i) / AudioClip::SAMPLE_RATE));
  }
  return std::make_shared<const AudioClip>(name, samples);
}

// A streamed clip whose stream counts its samples: 1, 2, 3, ... (times 1/32768).
class CountingStream : public AudioStream {
 public:
  // The count goes on from one call to the next, so a clip fetched in several blocks gives the
  // same samples as in one. A mixed value of n thus says that the stream has got to its nth
  // sample.
  void Render(float* out, int count) override {
    for (int i = 0; i < count; ++i) {
      out[i] = static_cast<float>(++next_) / 32768.0f;
    }
  }

 private:
  long next_ = 0;
};

// The stream has no end of its own, so the length given here is what ends the clip. The factory
// makes a new stream at each call, and a new stream counts from 1 again.
std::shared_ptr<const AudioClip> Counting(int samples) {
  return std::make_shared<const AudioClip>(
      "counting", samples, [] { return std::make_unique<CountingStream>(); },
      AudioClip::Streamed{});
}

// Each call moves the mixer on by that many samples, so calls in a row give consecutive stretches
// of sound. Some tests call it just to let time pass.
std::vector<int16_t> MixFor(AudioMixer& mixer, int samples) {
  std::vector<int16_t> out(static_cast<std::size_t>(samples));
  mixer.Mix(out.data(), samples);
  return out;
}

// Compares magnitudes, so a negative peak counts like a positive one; an empty block gives 0.
int16_t Loudest(const std::vector<int16_t>& samples) {
  int loudest = 0;
  for (int16_t sample : samples) {
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  return static_cast<int16_t>(loudest);
}

TEST(AudioMixer, MusicAndOverlappingEffectsAddUp) {
  AudioMixer mixer;
  mixer.Play("music", Sound::Of(Constant("music", 0.1f, 1.0)), 1.0f, true, false);
  mixer.PlayOneShot("effects", Sound::Of(Constant("a", 0.2f, 0.01)), 1.0f, false);
  mixer.PlayOneShot("effects", Sound::Of(Constant("b", 0.3f, 0.02)), 0.5f, false);
  // Constant levels let the sums be worked out by hand: 0.1 + 0.2 + 0.3 * 0.5 = 0.45 at the start,
  // less each effect's share once its clip has ended.
  const std::vector<int16_t> out = MixFor(mixer, 1323);
  EXPECT_NEAR(out[0], 0.45 * 32767, 2);    // all three
  EXPECT_NEAR(out[500], 0.25 * 32767, 2);  // the first effect is over
  EXPECT_NEAR(out[1000], 0.1 * 32767, 2);  // only the music
  // The finished effects must have been let go, leaving the looping music as the one voice.
  EXPECT_EQ(mixer.voices(), 1);
  EXPECT_TRUE(mixer.IsPlaying("music"));
  EXPECT_FALSE(mixer.IsPlaying("effects"));
}

TEST(AudioMixer, AMainSoundThatDoesNotLoopEndsWithItsClipAndALoopGoesOn) {
  AudioMixer mixer;
  mixer.Play("once", Sound::Of(Constant("once", 0.1f, 0.01)), 1.0f, false, false);
  mixer.Play("loop", Sound::Of(Constant("loop", 0.1f, 0.01)), 1.0f, true, false);
  // 1000 samples outlast both 0.01 s clips, so one has ended and the other has started over.
  MixFor(mixer, 1000);
  EXPECT_FALSE(mixer.IsPlaying("once"));
  EXPECT_TRUE(mixer.IsPlaying("loop"));
  mixer.Stop("loop");
  EXPECT_FALSE(mixer.IsPlaying("loop"));
  EXPECT_EQ(Loudest(MixFor(mixer, 100)), 0);
}

TEST(AudioMixer, AMutedChannelPlaysOnSilentlyAndComesBackWhereItHasGot) {
  AudioMixer mixer;
  mixer.Play("music", Sound::Of(Counting(100000)), 1.0f, true, true);
  EXPECT_EQ(Loudest(MixFor(mixer, 1000)), 0);
  EXPECT_TRUE(mixer.IsPlaying("music"));
  mixer.SetMute("music", false);
  // 1000 samples went by in silence, so the first one heard is number 1001; a channel paused by
  // its mute would give 1.
  EXPECT_EQ(MixFor(mixer, 1)[0], 1001);
}

TEST(AudioMixer, VolumeAppliesToWhatPlaysAlreadyAndKeepsEachEffectsOwnShare) {
  AudioMixer mixer;
  mixer.Play("effects", Sound::Of(Constant("main", 0.2f, 1.0)), 1.0f, false, false);
  mixer.PlayOneShot("effects", Sound::Of(Constant("shot", 0.4f, 1.0)), 0.5f, false);
  mixer.SetVolume("effects", 0.5f);
  // The channel's volume multiplies each sound's own: the main one gives 0.2 * 0.5 = 0.1 and the
  // shot 0.4 * 0.5 * 0.5 = 0.1, together 0.2 of full scale.
  EXPECT_NEAR(MixFor(mixer, 1)[0], (0.2 * 0.5 + 0.4 * 0.25) * 32767, 2);
}

TEST(AudioMixer, AStreamedClipPlaysFromItsStreamAndStopsAtItsLengthUnlessItLoops) {
  AudioMixer mixer;
  mixer.Play("once", Sound::Of(Counting(3000)), 1.0f, false, false);
  // The block is longer than the clip: samples 0 to 2999 carry the counts 1 to 3000, and the rest
  // must be silent although the stream could go on.
  const std::vector<int16_t> out = MixFor(mixer, 4000);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2999], 3000);
  EXPECT_EQ(out[3000], 0);
  EXPECT_FALSE(mixer.IsPlaying("once"));
}

TEST(AudioMixer, TheOldestEffectGivesWayWhenTooManyOverlap) {
  AudioMixer mixer;
  // Nothing is mixed between the calls, so no effect can run out by itself; only the cap holds the
  // number of voices down.
  for (int i = 0; i < AudioMixer::MAX_ONE_SHOTS + 5; ++i) {
    mixer.PlayOneShot("effects", Sound::Of(Constant("shot", 0.01f, 1.0)), 1.0f, false);
  }
  EXPECT_EQ(mixer.voices(), AudioMixer::MAX_ONE_SHOTS);
}

TEST(AudioMixer, ReplacingTheMainSoundStartsTheNewOneFromItsBeginning) {
  AudioMixer mixer;
  mixer.Play("music", Sound::Of(Counting(100000)), 1.0f, true, false);
  MixFor(mixer, 500);
  mixer.Play("music", Sound::Of(Counting(100000)), 1.0f, true, false);
  // Carrying on from the old sound's position would give 501.
  EXPECT_EQ(MixFor(mixer, 1)[0], 1);
}

// Music at full scale and six loud effects at once: the sum reaches nearly 7 times full scale.
// Nothing reaches full scale, and nothing wraps round to the other sign.
TEST(AudioMixer, TheWorstCaseIsLimitedNeverClippedNorWrapped) {
  AudioMixer mixer;
  mixer.Play("music", Sound::Of(Sine("music", 220.0, 1.0f, 2.0)), 1.0f, true, false);
  const double effectHertz[] = {330, 440, 523, 660, 880, 1046};
  for (double hertz : effectHertz) {
    mixer.PlayOneShot("effects", Sound::Of(Sine("effect", hertz, 1.0f, 0.5)), 1.0f, false);
  }
  AudioMixer reference;  // the same without the effects: its sign is the sum's at the peaks
  reference.Play("music", Sound::Of(Sine("music", 220.0, 1.0f, 2.0)), 1.0f, true, false);
  const std::vector<int16_t> out = MixFor(mixer, 44100);
  EXPECT_LT(Loudest(out), 32767);
  EXPECT_GT(Loudest(out), 30000) << "the limiter keeps the mix loud, just under full scale";
  // A wrap would show as a jump across most of the range from one sample to the next.
  int biggestStep = 0;
  // The samples are promoted to int before the subtraction, so even a step from one extreme to the
  // other is measured without overflow.
  for (std::size_t i = 1; i < out.size(); ++i) {
    biggestStep = std::max(biggestStep, std::abs(out[i] - out[i - 1]));
  }
  EXPECT_LT(biggestStep, 32768);
  EXPECT_EQ(out.size(), 44100u);
}

TEST(AudioLimiter, QuietSoundPassesUntouchedAndLoudSoundStaysUnderTheCeiling) {
  AudioLimiter limiter;
  for (int i = 0; i < 1000; ++i) {
    const float quiet = 0.5f * static_cast<float>(std::sin(i * 0.05));
    EXPECT_FLOAT_EQ(limiter.Next(quiet), quiet);
  }
  float loudest = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    const float out = limiter.Next(3.0f * static_cast<float>(std::sin(i * 0.05)));
    loudest = std::max(loudest, std::fabs(out));
    EXPECT_LE(std::fabs(out), AudioLimiter::CEILING);
  }
  EXPECT_GT(loudest, 0.9f * AudioLimiter::CEILING);
  // Silence for twice the release time: the gain has come back.
  for (int i = 0; i < static_cast<int>(2 * AudioLimiter::RELEASE_SECONDS * 44100 * 4); ++i) {
    limiter.Next(0.0f);
  }
  EXPECT_GT(limiter.gain(), 0.99f);
  // A NaN must come out as silence, and the next call shows that it hasn't lodged in the gain,
  // where it would spoil the samples after it.
  EXPECT_EQ(limiter.Next(std::nanf("")), 0.0f);
  EXPECT_FLOAT_EQ(limiter.Next(0.25f), 0.25f);
}

}  // namespace
}  // namespace liftload
