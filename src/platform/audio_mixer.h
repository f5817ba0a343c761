#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_limiter.h"
#include "platform/audio_stream.h"

namespace liftload {

// The game's own mixer, with no device of its own: a backend asks it for blocks of samples
// (SDL's audio callback, a benchmark, a test). Each named channel has a main sound (looping or
// not, replaced by the next Play) and overlapping one-shots; volume and mute apply to the whole
// channel at once, also to what already plays, and a muted channel plays on silently. The sum
// goes through an AudioLimiter. Out comes mono 16-bit at AudioClip::SAMPLE_RATE.
//
// Nothing here takes a lock: a backend that mixes on another thread holds its own lock around
// every call. Mix never renders a whole clip nor allocates: Sound::Of does the slow part (an
// effect's first rendering, a music stream's opening) before the sound is handed over.
class AudioMixer {
 public:
  static constexpr int MAX_ONE_SHOTS = 16;  // per channel; beyond, the oldest gives way
  static constexpr int BLOCK = 512;         // samples mixed at a time

  // A sound ready to start: a clip with its samples rendered, or with a stream of its own.
  struct Sound {
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<AudioStream> stream;

    static Sound Of(std::shared_ptr<const AudioClip> clip);
  };

  void Play(const std::string& channel, Sound sound, float volume, bool loop, bool mute);
  void PlayOneShot(const std::string& channel, Sound sound, float volume, bool mute);
  void Stop(const std::string& channel);
  void SetVolume(const std::string& channel, float volume);
  void SetMute(const std::string& channel, bool mute);
  bool IsPlaying(const std::string& channel) const;
  // Sounds playing on every channel, main sounds and one-shots.
  int voices() const;

  // Writes the next count samples of everything that plays, limited, to out.
  void Mix(int16_t* out, int count);

 private:
  struct Voice {
    Sound sound;
    bool loop = false;
    float scale = 1.0f;  // of the channel's volume (one-shots carry their own)
    long position = 0;   // samples played
    bool done = false;
  };
  struct Channel {
    float volume = 1.0f;
    bool mute = false;
    std::optional<Voice> main;
    std::vector<Voice> oneShots;
  };

  Channel& ChannelNamed(const std::string& name);
  void MixBlock(float* sum, int count);
  // Adds count samples of voice, times gain, to sum.
  void AddVoice(Voice& voice, float gain, float* sum, int count);
  static void AddSamples(Voice& voice, float gain, float* sum, int count);
  void AddStream(Voice& voice, float gain, float* sum, int count);

  std::map<std::string, Channel> channels_;
  std::array<float, BLOCK> sum_{};
  std::array<float, BLOCK> streamBlock_{};
  AudioLimiter limiter_;
};

}  // namespace liftload
