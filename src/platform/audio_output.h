#pragma once

#include <memory>
#include <string>

#include "platform/audio_clip.h"

namespace liftload {

// The sound device as the engine sees it. Each AudioSource plays on its own named channel: one
// main sound (started by Play, optionally looping, replaced by the next Play) plus any number of
// overlapping one-shots. A muted channel keeps playing silently, as a muted source does on a
// phone. The SDL backend mixes for real; the headless backend records.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Starts clip from its beginning as the channel's main sound, replacing the one before.
  virtual void Play(const std::string& channel, std::shared_ptr<const AudioClip> clip, float volume,
                    bool loop, bool mute) = 0;
  // Plays clip once on the channel, over whatever sounds there.
  virtual void PlayOneShot(const std::string& channel, std::shared_ptr<const AudioClip> clip,
                           float volume, bool mute) = 0;
  // Stops everything on the channel: the main sound and its one-shots.
  virtual void Stop(const std::string& channel) = 0;
  // Applies to the sounds already playing on the channel too.
  virtual void SetVolume(const std::string& channel, float volume) = 0;
  virtual void SetMute(const std::string& channel, bool mute) = 0;
  // True while the channel's main sound plays (a looping one until stopped).
  virtual bool IsPlaying(const std::string& channel) const = 0;

  // The one output of the process; a silent one until a backend sets its own. nullptr restores
  // the silent one.
  static void Set(std::shared_ptr<AudioOutput> output);
  static AudioOutput& Get();
};

}  // namespace liftload
