#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio_mixer.h"
#include "platform/audio_output.h"

namespace liftload {

// Sound through SDL's audio device, mixed by our own AudioMixer in SDL's callback: mono 16-bit
// at AudioClip's rate (SDL converts for the device), DEVICE_SAMPLES a callback, so what plays is
// at most a few tens of milliseconds ahead of the game. The music is rendered in the callback,
// block by block, as it plays; no thread of ours takes part (a browser calls the callback on its
// main thread). Every public call holds the device's lock while it changes the mixer; the slow
// part of starting a sound (an effect's first rendering, opening a music stream) comes before.
//
// Without an audio device the output is silent but keeps the same state, so that the game
// sees main sounds play and end as it would with sound.
class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int DEVICE_SAMPLES = 1024;  // 23 ms at 44.1 kHz

  // whyNotAudible is set when the output is silent (no audio, no device).
  static std::shared_ptr<SdlAudioOutput> Open(std::string& whyNotAudible);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool audible() const { return device_ != 0; }

  void Play(const std::string& channel, std::shared_ptr<const AudioClip> clip, float volume,
            bool loop, bool mute) override;
  void PlayOneShot(const std::string& channel, std::shared_ptr<const AudioClip> clip, float volume,
                   bool mute) override;
  void Stop(const std::string& channel) override;
  void SetVolume(const std::string& channel, float volume) override;
  void SetMute(const std::string& channel, bool mute) override;
  bool IsPlaying(const std::string& channel) const override;

  // Sounds the mixer plays now.
  int voices() const;

 private:
  // What a main sound would be doing, for the silent output.
  struct SilentSound {
    bool looping = false;
    std::uint64_t endsAtMs = 0;
  };
  // Holds the device's lock for a scope (nothing without a device).
  class DeviceLock {
   public:
    explicit DeviceLock(SDL_AudioDeviceID device);
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

   private:
    SDL_AudioDeviceID device_;
  };

  SdlAudioOutput() = default;
  bool OpenDevice(std::string& whyNot);
  static void SDLCALL Fill(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
  AudioMixer mixer_;
  std::map<std::string, SilentSound> silent_;
};

}  // namespace liftload
