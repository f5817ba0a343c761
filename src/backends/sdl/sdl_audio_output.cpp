/*
 * Plays clips through SDL_mixer, giving each named channel a group with one mixer channel for its
 * main sound and the rest for one-shots. A clip that is already rendered starts at once; otherwise
 * the request waits while a worker thread renders it, and OnRendered then starts what still waits
 * for that clip. The channels, chunks and waiting requests are shared with those workers, so the
 * public calls and OnRendered take the mutex, and the private helpers they use rely on it being
 * held. Without a device the same object keeps the channels' state and makes no sound.
 */
#include "backends/sdl/sdl_audio_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace liftload {

namespace {

constexpr int MIXER_FREQUENCY = AudioClip::SAMPLE_RATE;
constexpr int MIXER_CHANNELS = 1;  // the clips' own: mono
constexpr int MIXER_CHUNK_BYTES = 1024;

int MixerVolume(float volume, bool mute) {
  if (mute) {
    return 0;
  }
  // MIX_MAX_VOLUME is 128, so 0.5 gives 64, and anything above 1 gives 128.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& whyNotAudible) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNotAudible = fmt::format("no audio: {}", SDL_GetError());
    return std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput(false));
  }
  // No changes allowed: SDL converts to whatever the device takes, so the clips' samples can go
  // to the mixer as they are.
  if (Mix_OpenAudioDevice(MIXER_FREQUENCY, AUDIO_S16SYS, MIXER_CHANNELS, MIXER_CHUNK_BYTES, nullptr,
                          0) != 0) {
    whyNotAudible = fmt::format("no audio device: {}", Mix_GetError());
    // Undone here because the destructor skips the shutdown for an output that is not audible.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput(false));
  }
  const int total = CHANNELS_PER_GROUP * MAX_GROUPS;
  Mix_AllocateChannels(total);
  // Every channel belongs to a named group; none is free for Mix_PlayChannel(-1).
  Mix_ReserveChannels(total);
  for (int group = 0; group < MAX_GROUPS; ++group) {
    // The group's main channel is left out of the tag, so a one-shot looking for room cannot take
    // it over.
    Mix_GroupChannels(MainChannel(group) + 1, MainChannel(group) + CHANNELS_PER_GROUP - 1,
                      GroupTag(group));
  }
  return std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput(true));
}

SdlAudioOutput::SdlAudioOutput(bool audible) : audible_(audible) {}

SdlAudioOutput::~SdlAudioOutput() {
  // Workers use the chunks and the mixer in OnRendered, so they finish before either goes away.
  // The chunks are then freed before the mixer closes, once nothing plays them.
  for (Worker& worker : workers_) {
    worker.thread.join();
  }
  if (!audible_) {
    return;
  }
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioOutput::Channel& SdlAudioOutput::ChannelNamed(const std::string& name) {
  auto found = channels_.find(name);
  if (found != channels_.end()) {
    return found->second;
  }
  Channel channel;
  // Groups are handed out in the order names are first used; when they run out, further names
  // share the last one.
  channel.group = std::min(static_cast<int>(channels_.size()), MAX_GROUPS - 1);
  return channels_.emplace(name, channel).first->second;
}

const SdlAudioOutput::Channel* SdlAudioOutput::FindChannel(const std::string& name) const {
  auto found = channels_.find(name);
  return found == channels_.end() ? nullptr : &found->second;
}

int SdlAudioOutput::loadedClips() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(chunks_.size());
}

void SdlAudioOutput::WaitForRenders() {
  std::vector<Worker> workers;
  {
    std::lock_guard lock(mutex_);
    // The threads are taken out under the lock but joined without it, since each worker needs the
    // mutex in OnRendered before it can end.
    workers.swap(workers_);
  }
  for (Worker& worker : workers) {
    worker.thread.join();
  }
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  auto found = chunks_.find(clip.get());
  if (found != chunks_.end()) {
    return found->second.chunk.get();
  }
  const std::vector<int16_t>& samples = clip->Samples();
  // The mixer only reads the samples; the clip, held with the chunk, outlives it.
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data()));
  MixChunkPtr chunk(
      Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(samples.size() * sizeof(int16_t))));
  if (!chunk) {
    return nullptr;
  }
  Mix_Chunk* raw = chunk.get();
  // Holding the clip also keeps its address from being reused by another clip, which would then
  // find this chunk under its own key.
  chunks_.emplace(clip.get(), Chunk{clip, std::move(chunk)});
  return raw;
}

void SdlAudioOutput::ApplyVolume(int mixerChannel, float volume, bool mute) const {
  Mix_Volume(mixerChannel, MixerVolume(volume, mute));
}

void SdlAudioOutput::Play(const std::string& name, std::shared_ptr<const AudioClip> clip,
                          float volume, bool loop, bool mute) {
  std::lock_guard lock(mutex_);
  Channel& channel = ChannelNamed(name);
  channel.volume = volume;
  channel.mute = mute;
  channel.looping = loop;
  // The end time serves the silent output: a clip of 1.5 seconds started at tick 2000 counts as
  // playing until tick 3500.
  channel.endsAtMs =
      SDL_GetTicks64() + static_cast<std::uint64_t>(clip ? clip->length() * 1000 : 0);
  // A newer request replaces one whose clip is still being rendered, so OnRendered will not start
  // the older sound over it.
  channel.waiting = nullptr;
  if (!audible_ || !clip) {
    return;
  }
  if (!clip->rendered()) {
    // The sound before gives way now, as it would to a sound that starts at once.
    Mix_HaltChannel(MainChannel(channel.group));
    channel.waiting = clip;
    channel.waitingLoops = loop;
    RenderInBackground(clip);
    return;
  }
  if (Mix_Chunk* chunk = ChunkFor(clip)) {
    StartMain(channel, chunk, loop);
  }
}

void SdlAudioOutput::StartMain(Channel& channel, Mix_Chunk* chunk, bool loop) {
  int mixerChannel = MainChannel(channel.group);
  // The volume is set before the start, so the sound does not begin at the level of the one before
  // it.
  ApplyVolume(mixerChannel, channel.volume, channel.mute);
  // The mixer counts repeats after the first pass: 0 plays once and -1 repeats until halted.
  Mix_PlayChannel(mixerChannel, chunk, loop ? -1 : 0);
}

void SdlAudioOutput::PlayOneShot(const std::string& name, std::shared_ptr<const AudioClip> clip,
                                 float volume, bool mute) {
  std::lock_guard lock(mutex_);
  Channel& channel = ChannelNamed(name);
  if (!audible_ || !clip) {
    return;
  }
  channel.mute = mute;
  if (!clip->rendered()) {
    waitingOneShots_.push_back({name, clip, volume});
    RenderInBackground(clip);
    return;
  }
  if (Mix_Chunk* chunk = ChunkFor(clip)) {
    StartOneShot(channel, chunk, volume);
  }
}

void SdlAudioOutput::StartOneShot(Channel& channel, Mix_Chunk* chunk, float volume) {
  int tag = GroupTag(channel.group);
  int mixerChannel = Mix_GroupAvailable(tag);
  // With every one-shot channel of the group busy, the sound that started longest ago is cut off
  // for the new one.
  if (mixerChannel < 0) {
    mixerChannel = Mix_GroupOldest(tag);
  }
  if (mixerChannel < 0) {
    return;
  }
  // The volume comes scaled by the channel's; the scale is kept so that a later change of the
  // channel's volume carries over. A muted one-shot still plays, silently.
  oneShotScale_[mixerChannel] = channel.volume > 0.0f ? volume / channel.volume : 1.0f;
  ApplyVolume(mixerChannel, volume, channel.mute);
  Mix_PlayChannel(mixerChannel, chunk, 0);
}

void SdlAudioOutput::RenderInBackground(const std::shared_ptr<const AudioClip>& clip) {
  // A clip already being rendered needs no second thread; its worker serves every request that
  // waits for it.
  if (!rendering_.insert(clip.get()).second) {
    return;
  }
  // Workers that have finished are joined here, so that their threads do not pile up.
  for (Worker& worker : workers_) {
    // The flag is set after OnRendered has released the mutex, so this join, made with the mutex
    // held, cannot wait for a worker that wants it.
    if (worker.done->load(std::memory_order_acquire)) {
      worker.thread.join();
    }
  }
  std::erase_if(workers_, [](const Worker& worker) { return !worker.thread.joinable(); });
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([this, clip, done] {
    // Runs without the mutex, so other sounds can start and stop while the clip is rendered.
    clip->Samples();
    OnRendered(clip);
    done->store(true, std::memory_order_release);
  });
  workers_.push_back({std::move(thread), std::move(done)});
}

void SdlAudioOutput::OnRendered(const std::shared_ptr<const AudioClip>& clip) {
  std::lock_guard lock(mutex_);
  rendering_.erase(clip.get());
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk == nullptr) {
    return;
  }
  for (auto& [name, channel] : channels_) {
    if (channel.waiting == clip) {
      channel.waiting = nullptr;
      // Uses the channel's present volume and mute, so changes made during the wait are heard from
      // the start.
      StartMain(channel, chunk, channel.waitingLoops);
    }
  }
  std::vector<WaitingOneShot> stillWaiting;
  for (WaitingOneShot& oneShot : waitingOneShots_) {
    // One-shots for other clips are put aside and keep their order.
    if (oneShot.clip == clip) {
      StartOneShot(ChannelNamed(oneShot.channel), chunk, oneShot.volume);
    } else {
      stillWaiting.push_back(std::move(oneShot));
    }
  }
  waitingOneShots_.swap(stillWaiting);
}

void SdlAudioOutput::Stop(const std::string& name) {
  std::lock_guard lock(mutex_);
  Channel& channel = ChannelNamed(name);
  channel.looping = false;
  channel.endsAtMs = 0;
  // Dropping the waiting main sound and the waiting one-shots keeps OnRendered from starting them
  // after the stop.
  channel.waiting = nullptr;
  std::erase_if(waitingOneShots_, [&](const WaitingOneShot& w) { return w.channel == name; });
  if (!audible_) {
    return;
  }
  Mix_HaltChannel(MainChannel(channel.group));
  Mix_HaltGroup(GroupTag(channel.group));
}

void SdlAudioOutput::SetVolume(const std::string& name, float volume) {
  std::lock_guard lock(mutex_);
  ApplyChannelVolume(ChannelNamed(name), volume);
}

void SdlAudioOutput::ApplyChannelVolume(Channel& channel, float volume) {
  channel.volume = volume;
  if (!audible_) {
    return;
  }
  int main = MainChannel(channel.group);
  ApplyVolume(main, volume, channel.mute);
  // One-shots keep their share of the channel's volume: started at 0.25 on a channel at 0.5, one
  // has scale 0.5 and moves to 0.5 when the channel goes to 1.
  for (int c = main + 1; c < main + CHANNELS_PER_GROUP; ++c) {
    auto scale = oneShotScale_.find(c);
    ApplyVolume(c, volume * (scale == oneShotScale_.end() ? 1.0f : scale->second), channel.mute);
  }
}

void SdlAudioOutput::SetMute(const std::string& name, bool mute) {
  std::lock_guard lock(mutex_);
  Channel& channel = ChannelNamed(name);
  channel.mute = mute;
  // Applies the remembered volume again, so unmuting returns to the level last set, even one set
  // while muted.
  ApplyChannelVolume(channel, channel.volume);
}

bool SdlAudioOutput::IsPlaying(const std::string& name) const {
  std::lock_guard lock(mutex_);
  // Looks the name up without creating it, so asking about an unknown channel does not use up a
  // group.
  const Channel* channel = FindChannel(name);
  if (channel == nullptr) {
    return false;
  }
  if (audible_) {
    // A main sound still being rendered counts as playing, so a caller does not take the wait for
    // its end. One-shots are not counted.
    return channel->waiting != nullptr || Mix_Playing(MainChannel(channel->group)) != 0;
  }
  // With no mixer to ask, the loop flag and the clock stand in for it.
  return channel->looping || SDL_GetTicks64() < channel->endsAtMs;
}

}  // namespace liftload
