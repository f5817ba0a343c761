/*
 * Passes a source's requests to the current AudioOutput, looked up anew at each call and addressed
 * by channel name. Volume and mute are also kept here, because each new sound is started with
 * them.
 */
#include "platform/audio_source.h"

#include <algorithm>
#include <atomic>

#include "platform/audio_output.h"

namespace liftload {

namespace {

std::string UniqueChannelName() {
  static std::atomic<int> next{1};
  return "source-" + std::to_string(next++);
}

}  // namespace

AudioSource::AudioSource(std::string channel)
    : channel_(channel.empty() ? UniqueChannelName() : std::move(channel)) {}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioOutput::Get().SetVolume(channel_, volume_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  AudioOutput::Get().SetMute(channel_, mute_);
}

void AudioSource::Play() {
  if (clip) {
    AudioOutput::Get().Play(channel_, clip, volume_, loop, mute_);
  }
}

void AudioSource::Stop() {
  AudioOutput::Get().Stop(channel_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (oneShot) {
    // The product is clamped as well, since volumeScale has no limit: volume 0.5 with scale 3
    // plays at 1, not 1.5.
    const float volume = std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
    AudioOutput::Get().PlayOneShot(channel_, std::move(oneShot), volume, mute_);
  }
}

bool AudioSource::isPlaying() const {
  return AudioOutput::Get().IsPlaying(channel_);
}

void AudioSource::OnDestroy() {
  // The output knows the channel only by name, so a looping clip would otherwise outlive its
  // source.
  Stop();
}

}  // namespace liftload
