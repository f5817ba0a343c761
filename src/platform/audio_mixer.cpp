/*
 * Sums the voices of named channels into a float buffer, then lets one limiter turn the sum into
 * 16-bit output. The control calls only edit the channel map; Mix walks it block by block and
 * moves each voice's position on. A voice that runs out is marked done: one-shots are erased at
 * the end of the block, while a finished main sound stays in place until Play or Stop clears it.
 * The scratch buffers hold BLOCK samples, so no block may be longer.
 */
#include "platform/audio_mixer.h"

#include <algorithm>

namespace liftload {

namespace {

constexpr float PCM_SCALE = 1.0f / 32767.0f;

float ChannelGain(float volume, bool mute) {
  return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioMixer::Sound AudioMixer::Sound::Of(std::shared_ptr<const AudioClip> clip) {
  Sound sound;
  if (clip && clip->streamed()) {
    sound.stream = clip->OpenStream();
  } else if (clip) {
    // Called for its effect alone: the rendering happens here, so AddSamples later finds the
    // samples ready.
    clip->Samples();
  }
  sound.clip = std::move(clip);
  return sound;
}

AudioMixer::Channel& AudioMixer::ChannelNamed(const std::string& name) {
  // An unknown name gets a new channel at volume 1, unmuted, so a volume can be set before the
  // first one-shot.
  return channels_[name];
}

void AudioMixer::Play(const std::string& name, Sound sound, float volume, bool loop, bool mute) {
  Channel& channel = ChannelNamed(name);
  channel.volume = volume;
  channel.mute = mute;
  // A sound without a clip still ends the old main sound; one-shots play on.
  channel.main.reset();
  if (sound.clip) {
    channel.main = Voice{std::move(sound), loop, 1.0f, 0, false};
  }
}

void AudioMixer::PlayOneShot(const std::string& name, Sound sound, float volume, bool mute) {
  Channel& channel = ChannelNamed(name);
  channel.mute = mute;
  if (!sound.clip) {
    return;
  }
  if (channel.oneShots.size() >= MAX_ONE_SHOTS) {
    // New one-shots go to the back, so the front is the oldest.
    channel.oneShots.erase(channel.oneShots.begin());
  }
  // The volume comes scaled by the channel's; the scale is kept so that a later change of the
  // channel's volume carries over.
  const float scale = channel.volume > 0.0f ? volume / channel.volume : 1.0f;
  // With the channel at 0.5 and a volume of 0.25 the scale is 0.5, so raising the channel to 1.0
  // plays this sound at 0.5. A channel at 0 would divide by zero, hence the scale of 1 there.
  channel.oneShots.push_back(Voice{std::move(sound), false, scale, 0, false});
}

void AudioMixer::Stop(const std::string& name) {
  Channel& channel = ChannelNamed(name);
  channel.main.reset();
  channel.oneShots.clear();
}

void AudioMixer::SetVolume(const std::string& name, float volume) {
  ChannelNamed(name).volume = volume;
}

void AudioMixer::SetMute(const std::string& name, bool mute) {
  ChannelNamed(name).mute = mute;
}

bool AudioMixer::IsPlaying(const std::string& name) const {
  const auto found = channels_.find(name);
  return found != channels_.end() && found->second.main && !found->second.main->done;
}

int AudioMixer::voices() const {
  int count = 0;
  for (const auto& [name, channel] : channels_) {
    count +=
        (channel.main && !channel.main->done ? 1 : 0) + static_cast<int>(channel.oneShots.size());
  }
  return count;
}

void AudioMixer::Mix(int16_t* out, int count) {
  for (int done = 0; done < count;) {
    // A request for 1200 samples is mixed as 512, 512 and 176; the limiter's envelope carries over
    // between them.
    const int block = std::min(BLOCK, count - done);
    MixBlock(sum_.data(), block);
    limiter_.Process(sum_.data(), out + done, block);
    done += block;
  }
}

void AudioMixer::MixBlock(float* sum, int count) {
  std::fill(sum, sum + count, 0.0f);
  for (auto& [name, channel] : channels_) {
    // A muted channel gets gain 0 rather than being skipped, so its voices keep advancing and
    // unmuting resumes at the right place.
    const float gain = ChannelGain(channel.volume, channel.mute);
    if (channel.main && !channel.main->done) {
      AddVoice(*channel.main, gain, sum, count);
    }
    for (Voice& oneShot : channel.oneShots) {
      AddVoice(oneShot, gain * oneShot.scale, sum, count);
    }
    std::erase_if(channel.oneShots, [](const Voice& voice) { return voice.done; });
  }
}

void AudioMixer::AddVoice(Voice& voice, float gain, float* sum, int count) {
  if (voice.sound.stream) {
    AddStream(voice, gain, sum, count);
  } else {
    AddSamples(voice, gain, sum, count);
  }
}

void AudioMixer::AddSamples(Voice& voice, float gain, float* sum, int count) {
  const std::vector<int16_t>& samples = voice.sound.clip->Samples();
  const auto length = static_cast<long>(samples.size());
  // Without this exit, a looping empty clip would wrap to position 0 and read a sample that does
  // not exist.
  if (length == 0) {
    voice.done = true;
    return;
  }
  const float scale = gain * PCM_SCALE;
  for (int i = 0; i < count; ++i) {
    // Tested before each read, so a loop can wrap in mid-block. A 512-sample sound that fills one
    // block exactly is marked done only in the next.
    if (voice.position >= length) {
      if (!voice.loop) {
        voice.done = true;
        return;
      }
      voice.position = 0;
    }
    sum[i] += static_cast<float>(samples[static_cast<std::size_t>(voice.position++)]) * scale;
  }
}

void AudioMixer::AddStream(Voice& voice, float gain, float* sum, int count) {
  // A stream runs on past the end of its clip; a sound that does not loop stops there.
  const long length = voice.sound.clip->sampleCount();
  int wanted = count;
  if (!voice.loop) {
    // At position 900 of 1000, a block of 512 asks for 100 samples. A looping stream wraps by
    // itself, so its position just counts on.
    wanted = static_cast<int>(std::min<long>(count, std::max(0L, length - voice.position)));
  }
  voice.sound.stream->Render(streamBlock_.data(), wanted);
  for (int i = 0; i < wanted; ++i) {
    sum[i] += streamBlock_[static_cast<std::size_t>(i)] * gain;
  }
  voice.position += wanted;
  if (!voice.loop && voice.position >= length) {
    voice.done = true;
  }
}

}  // namespace liftload
