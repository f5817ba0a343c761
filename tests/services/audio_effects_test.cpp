// The twelve effects, each its own sound: no two the same clip, and each far enough from every
// other in a measure of how it sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio_mixer.h"
#include "services/audio_manager.h"
#include "services/audio_synth.h"

namespace liftload {
namespace {

// How an effect sounds, in octaves, so that every axis counts alike: where its energy sits in
// pitch (spectral centroid, log2 Hz), how long it sounds (log2 s, until the loudness stays 30 dB
// under its loudest), and where its pitch goes (the centroid of its second half less that of its
// first).
struct Sound {
  double centroid = 0;
  double length = 0;
  double sweep = 0;
};

constexpr int FRAME = 1024;
constexpr int HOP = 512;
constexpr int BANDS = 48;
constexpr double LOWEST_HZ = 60.0;
constexpr double HIGHEST_HZ = 16000.0;
// The distance (Euclidean, in octaves, over the three axes) every pair must keep.
constexpr double MARGIN_OCTAVES = 0.5;

struct Frame {
  double energy = 0;
  double centroid = 0;  // log2 Hz
};

// A windowed frame's energy in log-spaced bands, by direct Fourier sums.
class BandAnalyser {
 public:
  BandAnalyser() {
    for (int b = 0; b < BANDS; ++b) {
      hertz_[b] = LOWEST_HZ * std::pow(HIGHEST_HZ / LOWEST_HZ, b / (BANDS - 1.0));
      cosines_[b].resize(FRAME);
      sines_[b].resize(FRAME);
      for (int n = 0; n < FRAME; ++n) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * n / (FRAME - 1));
        const double angle = 2.0 * std::numbers::pi * hertz_[b] * n / AudioClip::SAMPLE_RATE;
        cosines_[b][n] = window * std::cos(angle);
        sines_[b][n] = window * std::sin(angle);
      }
    }
  }

  Frame Analyse(const std::vector<float>& samples, std::size_t from) const {
    Frame frame;
    double weighted = 0;
    for (int b = 0; b < BANDS; ++b) {
      double re = 0;
      double im = 0;
      for (int n = 0; n < FRAME; ++n) {
        const std::size_t at = from + static_cast<std::size_t>(n);
        const double sample = at < samples.size() ? samples[at] : 0.0;
        re += sample * cosines_[b][n];
        im += sample * sines_[b][n];
      }
      const double energy = re * re + im * im;
      frame.energy += energy;
      weighted += energy * std::log2(hertz_[b]);
    }
    frame.centroid = frame.energy > 0 ? weighted / frame.energy : 0;
    return frame;
  }

 private:
  std::array<double, BANDS> hertz_{};
  std::array<std::vector<double>, BANDS> cosines_;
  std::array<std::vector<double>, BANDS> sines_;
};

double CentroidOf(const std::vector<Frame>& frames, std::size_t from, std::size_t to) {
  double energy = 0;
  double weighted = 0;
  for (std::size_t f = from; f < to; ++f) {
    energy += frames[f].energy;
    weighted += frames[f].energy * frames[f].centroid;
  }
  return energy > 0 ? weighted / energy : 0;
}

Sound Measure(const AudioClip& clip, const BandAnalyser& analyser) {
  std::vector<float> samples(static_cast<std::size_t>(clip.sampleCount()));
  for (int i = 0; i < clip.sampleCount(); ++i) {
    samples[static_cast<std::size_t>(i)] = clip.SampleAt(i);
  }
  std::vector<Frame> frames;
  for (std::size_t from = 0; from < samples.size(); from += HOP) {
    frames.push_back(analyser.Analyse(samples, from));
  }
  double loudest = 0;
  for (const Frame& frame : frames) {
    loudest = std::max(loudest, frame.energy);
  }
  std::size_t sounding = 1;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    if (frames[f].energy > loudest * 1e-3) {  // 30 dB under the loudest
      sounding = f + 1;
    }
  }
  Sound sound;
  sound.centroid = CentroidOf(frames, 0, sounding);
  sound.length =
      std::log2(static_cast<double>(sounding * HOP + FRAME - HOP) / AudioClip::SAMPLE_RATE);
  const std::size_t half = std::max<std::size_t>(1, sounding / 2);
  sound.sweep = sounding > 1 ? CentroidOf(frames, half, sounding) - CentroidOf(frames, 0, half) : 0;
  return sound;
}

double Distance(const Sound& a, const Sound& b) {
  return std::hypot(a.centroid - b.centroid, a.length - b.length, a.sweep - b.sweep);
}

TEST(AudioEffects, EveryEventHasASoundOfItsOwn) {
  AudioManager manager;
  AudioSynth::AssignClips(manager);
  // The events, in the order of AudioManager::EffectClips.
  const std::string events[] = {"button",         "open stage select", "choose a stage",
                                "stage start",    "pick up a person",  "put a person back",
                                "elevator chime", "exact-load chime",  "overload alert",
                                "board",          "help page",         "clear"};
  const std::vector<std::shared_ptr<const AudioClip>> clips = manager.EffectClips();
  ASSERT_EQ(clips.size(), std::size(events));
  std::vector<std::pair<std::string, std::shared_ptr<const AudioClip>>> effects;
  for (std::size_t e = 0; e < clips.size(); ++e) {
    effects.emplace_back(events[e], clips[e]);
  }
  const BandAnalyser analyser;
  std::vector<Sound> sounds;
  for (const auto& [event, clip] : effects) {
    ASSERT_NE(clip, nullptr) << event;
    sounds.push_back(Measure(*clip, analyser));
  }
  double closest = 1e9;
  for (std::size_t a = 0; a < effects.size(); ++a) {
    for (std::size_t b = a + 1; b < effects.size(); ++b) {
      const auto& [eventA, clipA] = effects[a];
      const auto& [eventB, clipB] = effects[b];
      EXPECT_NE(clipA, clipB) << eventA << " and " << eventB << " share a clip";
      EXPECT_NE(clipA->name(), clipB->name()) << eventA << " and " << eventB;
      EXPECT_NE(clipA->Samples(), clipB->Samples()) << eventA << " and " << eventB;
      const double distance = Distance(sounds[a], sounds[b]);
      closest = std::min(closest, distance);
      EXPECT_GE(distance, MARGIN_OCTAVES) << eventA << " and " << eventB << " sound alike";
    }
  }
  RecordProperty("closestPairOctaves", std::to_string(closest));
}

// The loudest moment the game can make: the title music at full volume and six effects started
// together over it. The limiter keeps every sample under full scale and none wraps round.
TEST(AudioEffects, MusicAtFullVolumeWithSixEffectsAtOnceIsNeverClipped) {
  AudioManager manager;
  AudioSynth::AssignClips(manager);
  AudioMixer mixer;
  mixer.Play("music", AudioMixer::Sound::Of(manager.titleBGM), 1.0f, true, false);
  // On to just before the music's loudest sample, where the effects start.
  const std::vector<float> whole = AudioSynth::TitleMusicScore()->RenderWhole();
  const auto peakAt =
      std::max_element(whole.begin(), whole.end(),
                       [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
      whole.begin();
  std::vector<int16_t> out(static_cast<std::size_t>(std::max<long>(peakAt - 200, 1)));
  mixer.Mix(out.data(), static_cast<int>(out.size()));
  out.resize(static_cast<std::size_t>(3 * AudioClip::SAMPLE_RATE));
  const std::shared_ptr<const AudioClip> six[] = {
      manager.clearSE,      manager.elevatorJustChimeSE, manager.elevatorOverAlertSE,
      manager.stageStartSE, manager.stageSelectSE,       manager.buttonSE};
  for (const auto& clip : six) {
    mixer.PlayOneShot("effects", AudioMixer::Sound::Of(clip), 1.0f, false);
  }
  mixer.Mix(out.data(), static_cast<int>(out.size()));
  int loudest = 0;
  int biggestStep = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    loudest = std::max(loudest, std::abs(static_cast<int>(out[i])));
    if (i > 0) {
      biggestStep = std::max(biggestStep, std::abs(out[i] - out[i - 1]));
    }
  }
  EXPECT_LT(loudest, 32767);
  EXPECT_GT(loudest, 20000);
  // A wrap from one end of the range to the other would be a step of nearly 65536.
  EXPECT_LT(biggestStep, 32768);
}

}  // namespace
}  // namespace liftload
