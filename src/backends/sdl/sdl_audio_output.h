#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/sdl_handles.h"
#include "platform/audio_output.h"

namespace liftload {

// Sound through SDL_mixer. Each named channel gets a group of mixer channels: the first plays
// its main sound (looping or not), the others its overlapping one-shots (when all are busy
// the oldest one-shot gives way). Volume and mute apply to the whole group at once, also to
// what already plays. The mixer runs in the clips' own format (mono, 16-bit, AudioClip's rate;
// SDL converts for the device), so a clip's samples are handed to it as they are, without a
// copy, and kept for the life of the output.
//
// A clip not rendered yet (the game's music, before it first plays) is rendered on a worker
// thread; its sound starts when it is ready and counts as playing meanwhile, so the frame that
// asks for it never waits. A Stop or another Play before then replaces it as it would a sound.
//
// Without an audio device the output is silent but keeps the same state, so that the game
// sees main sounds play and end as it would with sound.
class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int CHANNELS_PER_GROUP = 8;
  static constexpr int MAX_GROUPS = 6;  // named channels; more share the last group

  // whyNotAudible is set when the output is silent (no device, mixer refused).
  static std::shared_ptr<SdlAudioOutput> Open(std::string& whyNotAudible);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool audible() const { return audible_; }

  void Play(const std::string& channel, std::shared_ptr<const AudioClip> clip, float volume,
            bool loop, bool mute) override;
  void PlayOneShot(const std::string& channel, std::shared_ptr<const AudioClip> clip, float volume,
                   bool mute) override;
  void Stop(const std::string& channel) override;
  void SetVolume(const std::string& channel, float volume) override;
  void SetMute(const std::string& channel, bool mute) override;
  bool IsPlaying(const std::string& channel) const override;

  // Clips handed to the mixer so far.
  int loadedClips() const;
  // Waits until every clip asked for so far is rendered and its sound started.
  void WaitForRenders();

 private:
  struct Channel {
    int group = 0;
    float volume = 1.0f;
    bool mute = false;
    // For the silent output: what the main sound would be doing.
    bool looping = false;
    std::uint64_t endsAtMs = 0;
    // A main sound whose clip is still rendering, and whether it loops.
    std::shared_ptr<const AudioClip> waiting;
    bool waitingLoops = false;
  };
  struct WaitingOneShot {
    std::string channel;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
  };
  struct Chunk {
    std::shared_ptr<const AudioClip> clip;  // held, so that the address is never reused
    MixChunkPtr chunk;
  };

  explicit SdlAudioOutput(bool audible);

  Channel& ChannelNamed(const std::string& name);
  const Channel* FindChannel(const std::string& name) const;
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  void StartMain(Channel& channel, Mix_Chunk* chunk, bool loop);
  void StartOneShot(Channel& channel, Mix_Chunk* chunk, float volume);
  // Renders clip on a worker (once), then starts what waits for it.
  void RenderInBackground(const std::shared_ptr<const AudioClip>& clip);
  void OnRendered(const std::shared_ptr<const AudioClip>& clip);
  void ApplyVolume(int mixerChannel, float volume, bool mute) const;
  void ApplyChannelVolume(Channel& channel, float volume);
  static int MainChannel(int group) { return group * CHANNELS_PER_GROUP; }
  static int GroupTag(int group) { return group + 1; }

  bool audible_;
  // Held by every public call and by a worker starting a rendered clip's sound.
  mutable std::mutex mutex_;
  std::map<std::string, Channel> channels_;
  std::map<const AudioClip*, Chunk> chunks_;
  std::map<int, float> oneShotScale_;  // per mixer channel: its one-shot's volume scale
  std::vector<WaitingOneShot> waitingOneShots_;
  std::set<const AudioClip*> rendering_;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;  // set as the thread's last act
  };
  std::vector<Worker> workers_;
};

}  // namespace liftload
