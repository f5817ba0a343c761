// The audio callback's work for one block of SdlAudioOutput::DEVICE_SAMPLES: our mixer with the
// game's music rendered as it plays, and effects over it. Each block is timed on its own, over
// two turns of the music, so the counters give the median block and the worst (the one where
// the most lines of the music start).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/audio_mixer.h"
#include "services/audio_manager.h"
#include "services/audio_synth.h"

namespace liftload {
namespace {

constexpr int BLOCK = 1024;  // SdlAudioOutput::DEVICE_SAMPLES

enum class Load { TITLE_MUSIC, STAGE_MUSIC_AND_EFFECTS };

void MixBlocks(benchmark::State& state, Load load) {
  AudioManager clips;
  AudioSynth::AssignClips(clips);
  const bool title = load == Load::TITLE_MUSIC;
  const auto music = title ? clips.titleBGM : clips.gameBGM;
  const std::shared_ptr<const AudioClip> effects[] = {
      clips.characterClickSE,    clips.elevatorChimeSE, clips.moveSE,
      clips.elevatorJustChimeSE, clips.buttonSE,        clips.clearSE};
  for (const auto& effect : effects) {
    effect->Samples();  // rendered at their first play, on the game's thread, not here
  }
  std::vector<double> micros;
  std::vector<int16_t> out(BLOCK);
  for (auto _ : state) {
    AudioMixer mixer;
    mixer.Play("music", AudioMixer::Sound::Of(music), title ? 1.0f : 0.5f, true, false);
    const long blocks = 2 * music->sampleCount() / BLOCK;
    for (long b = 0; b < blocks; ++b) {
      // Every 20 blocks (about half a second) one more effect, six sounding at the busiest.
      if (!title && b % 20 == 0) {
        mixer.PlayOneShot("effects", AudioMixer::Sound::Of(effects[(b / 20) % 6]), 1.0f, false);
      }
      const auto start = std::chrono::steady_clock::now();
      mixer.Mix(out.data(), BLOCK);
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(out.data());
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["worst_us"] = micros.back();
  state.counters["blocks"] = static_cast<double>(micros.size());
  state.counters["block_ms"] = 1000.0 * BLOCK / AudioClip::SAMPLE_RATE;
}

void BM_TitleMusic(benchmark::State& state) {
  MixBlocks(state, Load::TITLE_MUSIC);
}
void BM_StageMusicAndEffects(benchmark::State& state) {
  MixBlocks(state, Load::STAGE_MUSIC_AND_EFFECTS);
}

// Starting the music on the game's thread: the stream opens with the tails of the loop's last
// notes already sounding, moved on to where they are at the loop's start.
void BM_OpenTitleMusicStream(benchmark::State& state) {
  const std::shared_ptr<const AudioClip> music = AudioSynth::TitleMusic();
  for (auto _ : state) {
    benchmark::DoNotOptimize(music->OpenStream());
  }
}

BENCHMARK(BM_OpenTitleMusicStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleMusic)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StageMusicAndEffects)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace liftload
