/*
 * Keeps two views of the requests it receives: a bounded log of events, and a map holding the one
 * main sound of each channel. Play and Stop change both, while one-shots, volume and mute reach
 * only the log. Time moves only through Advance, which removes finished sounds from the map.
 */
#include "backends/headless/recording_audio_output.h"

namespace liftload {

void RecordingAudioOutput::Record(Event event) {
  events_.push_back(std::move(event));
  // Let the oldest go in one block once twice the kept number has gathered: constant work per
  // request on average, and never fewer than KEPT_EVENTS of the newest kept.
  if (events_.size() >= 2 * KEPT_EVENTS) {
    // Were KEPT_EVENTS 100, the 200th event would trigger this and the oldest 100 would go.
    const std::size_t drop = events_.size() - KEPT_EVENTS;
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
}

void RecordingAudioOutput::Play(const std::string& channel, std::shared_ptr<const AudioClip> clip,
                                float volume, bool loop, bool mute) {
  Record({Kind::PLAY, channel, clip ? clip->name() : "", volume, mute, loop});
  // Replaces the channel's previous sound. A null clip gets length 0, so unless looped it is gone
  // at the next Advance, even one of zero seconds.
  playing_[channel] = {clip, loop, clip ? clip->length() : 0.0};
}

void RecordingAudioOutput::PlayOneShot(const std::string& channel,
                                       std::shared_ptr<const AudioClip> clip, float volume,
                                       bool mute) {
  Record({Kind::PLAY_ONE_SHOT, channel, clip ? clip->name() : "", volume, mute, false});
}

void RecordingAudioOutput::Stop(const std::string& channel) {
  Record({Kind::STOP, channel, "", 0, false, false});
  playing_.erase(channel);
}

void RecordingAudioOutput::SetVolume(const std::string& channel, float volume) {
  Record({Kind::SET_VOLUME, channel, "", volume, false, false});
}

void RecordingAudioOutput::SetMute(const std::string& channel, bool mute) {
  Record({Kind::SET_MUTE, channel, "", 0, mute, false});
}

bool RecordingAudioOutput::IsPlaying(const std::string& channel) const {
  return playing_.contains(channel);
}

void RecordingAudioOutput::Advance(double seconds) {
  for (auto it = playing_.begin(); it != playing_.end();) {
    MainSound& sound = it->second;
    if (!sound.loop) {
      sound.remaining -= seconds;
    }
    // Erasing yields the following entry, so the walk stays valid. A one-second clip advanced by
    // 0.4 three times has 0.6, then 0.2 left, and is removed on the third; loops stay until Stop
    // or another Play.
    it = (!sound.loop && sound.remaining <= 0) ? playing_.erase(it) : std::next(it);
  }
}

// Searches only the events still in the log, so plays already dropped are absent from the result.
std::vector<RecordingAudioOutput::Event> RecordingAudioOutput::Plays() const {
  std::vector<Event> plays;
  for (const Event& event : events_) {
    if (event.kind == Kind::PLAY || event.kind == Kind::PLAY_ONE_SHOT) {
      plays.push_back(event);
    }
  }
  return plays;
}

std::vector<RecordingAudioOutput::Event> RecordingAudioOutput::PlaysOn(
    const std::string& channel) const {
  std::vector<Event> plays;
  for (const Event& event : Plays()) {
    if (event.channel == channel) {
      plays.push_back(event);
    }
  }
  return plays;
}

// An empty result can also mean a sound started with a null clip; IsPlaying tells that apart from
// a silent channel.
std::string RecordingAudioOutput::PlayingClip(const std::string& channel) const {
  const auto found = playing_.find(channel);
  return (found != playing_.end() && found->second.clip) ? found->second.clip->name() : "";
}

}  // namespace liftload
