/*
 * Lets SDL pull samples out of a mixer while the game's calls change that mixer, with a clock
 * standing in for playback when there is no device. Open hands back an object either way; device_,
 * left at 0 on failure, decides which path a call takes. With a device, DeviceLock guards mixer_,
 * because Fill reads it from SDL's callback. Without one, IsPlaying answers from the end times
 * that Play notes in silent_.
 */
#include "backends/sdl/sdl_audio_output.h"

#include <fmt/format.h>

namespace liftload {

SdlAudioOutput::DeviceLock::DeviceLock(SDL_AudioDeviceID device) : device_(device) {
  if (device_ != 0) {
    SDL_LockAudioDevice(device_);
  }
}

SdlAudioOutput::DeviceLock::~DeviceLock() {
  if (device_ != 0) {
    SDL_UnlockAudioDevice(device_);
  }
}

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& whyNotAudible) {
  std::shared_ptr<SdlAudioOutput> output(new SdlAudioOutput());
  if (!output->OpenDevice(whyNotAudible)) {
    output->device_ = 0;
  }
  return output;
}

bool SdlAudioOutput::OpenDevice(std::string& whyNot) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = fmt::format("no audio: {}", SDL_GetError());
    return false;
  }
  // Set before the device is tried, so the destructor balances SDL_InitSubSystem even when no
  // device opens, and leaves SDL alone when the start itself failed.
  subsystemStarted_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = AudioClip::SAMPLE_RATE;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = DEVICE_SAMPLES;
  wanted.callback = &SdlAudioOutput::Fill;
  wanted.userdata = this;
  // No changes allowed: SDL converts the mixer's format to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    whyNot = fmt::format("no audio device: {}", SDL_GetError());
    return false;
  }
  // SDL opens a device paused; Fill is not called before this.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) {
    // Waits for a callback under way, so the mixer outlives it.
    SDL_CloseAudioDevice(device_);
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// SDL gives the buffer's size in bytes, the mixer counts 16-bit samples: 2048 bytes are 1024
// samples.
void SDLCALL SdlAudioOutput::Fill(void* self, Uint8* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  // SDL holds the device's lock while it calls here.
  output->mixer_.Mix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)));
}

void SdlAudioOutput::Play(const std::string& channel, std::shared_ptr<const AudioClip> clip,
                          float volume, bool loop, bool mute) {
  // Must come before clip is moved from below. A 2.5 s clip started at tick 10000 ends at 12500; a
  // null clip ends at once. Fill never touches silent_, so this needs no lock.
  silent_[channel] = {
      loop, SDL_GetTicks64() + static_cast<std::uint64_t>(clip ? clip->length() * 1000 : 0)};
  if (!audible()) {
    return;
  }
  AudioMixer::Sound sound = AudioMixer::Sound::Of(std::move(clip));
  const DeviceLock lock(device_);
  mixer_.Play(channel, std::move(sound), volume, loop, mute);
}

void SdlAudioOutput::PlayOneShot(const std::string& channel, std::shared_ptr<const AudioClip> clip,
                                 float volume, bool mute) {
  // One-shots leave no entry in silent_, so on a silent output IsPlaying does not report them.
  if (!audible()) {
    return;
  }
  AudioMixer::Sound sound = AudioMixer::Sound::Of(std::move(clip));
  const DeviceLock lock(device_);
  mixer_.PlayOneShot(channel, std::move(sound), volume, mute);
}

void SdlAudioOutput::Stop(const std::string& channel) {
  silent_.erase(channel);
  const DeviceLock lock(device_);
  mixer_.Stop(channel);
}

void SdlAudioOutput::SetVolume(const std::string& channel, float volume) {
  const DeviceLock lock(device_);
  mixer_.SetVolume(channel, volume);
}

void SdlAudioOutput::SetMute(const std::string& channel, bool mute) {
  const DeviceLock lock(device_);
  mixer_.SetMute(channel, mute);
}

bool SdlAudioOutput::IsPlaying(const std::string& channel) const {
  if (audible()) {
    const DeviceLock lock(device_);
    return mixer_.IsPlaying(channel);
  }
  const auto found = silent_.find(channel);
  // A looping sound counts as playing until Stop or another Play on its channel; any other stops
  // counting at the very tick it ends.
  return found != silent_.end() &&
         (found->second.looping || SDL_GetTicks64() < found->second.endsAtMs);
}

int SdlAudioOutput::voices() const {
  const DeviceLock lock(device_);
  return mixer_.voices();
}

}  // namespace liftload
