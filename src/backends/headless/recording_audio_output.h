#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_output.h"

namespace liftload {

// The headless sound device: plays nothing and writes down every request in order, so tests
// and scripts can check what would have been heard. Time passes only through Advance, which
// ends main sounds that do not loop once their clip is over. A long run keeps only its newest
// requests (at least KEPT_EVENTS of them), so hours of headless play take bounded memory.
class RecordingAudioOutput : public AudioOutput {
 public:
  enum class Kind { PLAY, PLAY_ONE_SHOT, STOP, SET_VOLUME, SET_MUTE };

  static constexpr std::size_t KEPT_EVENTS = 4096;

  struct Event {
    Kind kind;
    std::string channel;
    std::string clip;   // the clip's name; empty for STOP, SET_VOLUME and SET_MUTE
    float volume = 0;   // PLAY, PLAY_ONE_SHOT and SET_VOLUME
    bool mute = false;  // PLAY, PLAY_ONE_SHOT and SET_MUTE
    bool loop = false;  // PLAY
  };

  void Play(const std::string& channel, std::shared_ptr<const AudioClip> clip, float volume,
            bool loop, bool mute) override;
  void PlayOneShot(const std::string& channel, std::shared_ptr<const AudioClip> clip, float volume,
                   bool mute) override;
  void Stop(const std::string& channel) override;
  void SetVolume(const std::string& channel, float volume) override;
  void SetMute(const std::string& channel, bool mute) override;
  bool IsPlaying(const std::string& channel) const override;

  // Lets seconds of sound time pass.
  void Advance(double seconds);

  const std::vector<Event>& events() const { return events_; }
  // The sounds started (PLAY and PLAY_ONE_SHOT), in order.
  std::vector<Event> Plays() const;
  // The sounds started on one channel, in order.
  std::vector<Event> PlaysOn(const std::string& channel) const;
  // The name of the clip the channel's main sound plays, "" when it plays none.
  std::string PlayingClip(const std::string& channel) const;
  void Clear() {
    events_.clear();
    dropped_ = 0;
  }
  // How many of the oldest requests were let go to keep the record bounded.
  std::size_t Dropped() const { return dropped_; }

 private:
  struct MainSound {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    double remaining = 0;  // seconds, for a sound that does not loop
  };

  void Record(Event event);

  std::vector<Event> events_;
  std::size_t dropped_ = 0;
  std::map<std::string, MainSound> playing_;
};

}  // namespace liftload
