#pragma once

#include <memory>
#include <string>

#include "platform/audio_clip.h"
#include "platform/component.h"

namespace liftload {

// A sound source on a scene object: a clip, a volume, a mute flag and a loop flag, playing on
// its own channel of the AudioOutput. A muted source still plays (silently), so that switching
// the mute off mid-sound brings it back, as on a phone.
class AudioSource : public Component {
 public:
  // channel names the source for the device (and for tests reading the recording); an empty
  // name gets a unique one.
  explicit AudioSource(std::string channel = "");

  const std::string& channel() const { return channel_; }

  std::shared_ptr<const AudioClip> clip;
  bool loop = false;

  float volume() const { return volume_; }
  // 0..1; applies to what is already playing.
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Starts clip from its beginning (nothing without a clip).
  void Play();
  // Stops the clip and the one-shots of this source.
  void Stop();
  // Plays a clip once over whatever this source plays; volumeScale multiplies the volume.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  // True while the source's clip plays (a looping clip until stopped).
  bool isPlaying() const;

  void OnDestroy() override;

 private:
  std::string channel_;
  float volume_ = 1.0f;
  bool mute_ = false;
};

}  // namespace liftload
