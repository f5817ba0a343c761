/*
 * Turns lists of typed keys into tracks of one common form, keeps them with timed events, and
 * samples a track at a given time. The track builders convert their keys through MakeTrack and
 * hand the result to AddTrack, which checks it before storing it; Sample and length rely on that
 * check for at least one key and ascending times. Events bypass the tracks and go into a list kept
 * sorted by time.
 */
#include "platform/animation_clip.h"

#include <algorithm>
#include <stdexcept>

namespace liftload {

namespace {

// Each key adds one entry to both lists, so an index means the same key in times and values, as
// Sample requires. Nothing is checked here; empty or unordered keys pass through to CheckKeys.
template <class Key, class ToVec4>
AnimationTrack MakeTrack(std::string path, AnimatedProperty property, Ease ease,
                         const std::vector<Key>& keys, ToVec4 toVec4) {
  AnimationTrack track;
  track.path = std::move(path);
  track.property = property;
  track.ease = ease;
  for (const Key& key : keys) {
    track.times.push_back(key.time);
    track.values.push_back(toVec4(key.value));
  }
  return track;
}

glm::vec4 FromVec3(const glm::vec3& v) {
  return glm::vec4(v, 0.0f);
}

glm::vec4 FromFloat(float f) {
  return glm::vec4(f, 0.0f, 0.0f, 0.0f);
}

glm::vec4 FromColor(const glm::vec4& c) {
  return c;
}

void CheckKeys(const std::string& clip, const AnimationTrack& track) {
  std::string where = "clip \"" + clip + "\", track \"" + track.path + "\": ";
  // Comes first because front() on an empty vector is undefined.
  if (track.times.empty()) {
    throw std::invalid_argument(where + "no keys");
  }
  // Testing the first key is enough, because the order check below lets no later key be earlier
  // than it.
  if (track.times.front() < 0.0f) {
    throw std::invalid_argument(where + "a key before the clip's start");
  }
  // Equal neighbouring times pass, so two keys at one time can make a sudden jump.
  if (!std::is_sorted(track.times.begin(), track.times.end())) {
    throw std::invalid_argument(where + "keys out of time order");
  }
}

}  // namespace

glm::vec4 AnimationTrack::Sample(double time) const {
  // This return and the next leave only times strictly between the first and last key, so the
  // search below finds a key with another before it.
  if (times.size() == 1 || time <= static_cast<double>(times.front())) {
    return values.front();
  }
  if (time >= static_cast<double>(times.back())) {
    return values.back();
  }
  // Finds the first key strictly later than the time. With keys at 0, 1, 1 and 2 and time 1, next
  // is 3 and previous is 2: the later of the equal keys wins, and span is above zero.
  auto upper = std::upper_bound(times.begin(), times.end(), time,
                                [](double t, float key) { return t < static_cast<double>(key); });
  size_t next = static_cast<size_t>(upper - times.begin());
  size_t previous = next - 1;
  double span = static_cast<double>(times[next]) - static_cast<double>(times[previous]);
  // For keys at 1 and 3 and time 1.5 this gives 0.25, which the ease curve then reshapes before
  // the blend.
  float progress = static_cast<float>((time - static_cast<double>(times[previous])) / span);
  return glm::mix(values[previous], values[next], EvaluateEase(ease, progress));
}

AnimationClip::AnimationClip(std::string name) : name_(std::move(name)) {}

AnimationClip& AnimationClip::Position(std::string path, const std::vector<Vec3Key>& keys,
                                       Ease ease) {
  return AddTrack(
      MakeTrack(std::move(path), AnimatedProperty::LocalPosition, ease, keys, FromVec3));
}

AnimationClip& AnimationClip::Rotation(std::string path, const std::vector<Vec3Key>& eulerKeys,
                                       Ease ease) {
  return AddTrack(
      MakeTrack(std::move(path), AnimatedProperty::LocalRotation, ease, eulerKeys, FromVec3));
}

AnimationClip& AnimationClip::Scale(std::string path, const std::vector<Vec3Key>& keys, Ease ease) {
  return AddTrack(MakeTrack(std::move(path), AnimatedProperty::LocalScale, ease, keys, FromVec3));
}

AnimationClip& AnimationClip::Color(std::string path, const std::vector<ColorKey>& keys,
                                    Ease ease) {
  return AddTrack(MakeTrack(std::move(path), AnimatedProperty::Color, ease, keys, FromColor));
}

AnimationClip& AnimationClip::Alpha(std::string path, const std::vector<FloatKey>& keys,
                                    Ease ease) {
  return AddTrack(MakeTrack(std::move(path), AnimatedProperty::Alpha, ease, keys, FromFloat));
}

AnimationClip& AnimationClip::TreeAlpha(std::string path, const std::vector<FloatKey>& keys,
                                        Ease ease) {
  return AddTrack(MakeTrack(std::move(path), AnimatedProperty::TreeAlpha, ease, keys, FromFloat));
}

AnimationClip& AnimationClip::Event(float time, std::string function, int argument) {
  if (time < 0.0f) {
    throw std::invalid_argument("clip \"" + name_ + "\": an event before the clip's start");
  }
  AnimationEvent event{time, std::move(function), argument};
  // The new event goes after those of equal time, which keeps the order of adding.
  // Animator::CallEvents stops at the first event still to come, so it needs this list sorted.
  auto later =
      std::upper_bound(events_.begin(), events_.end(), time,
                       [](float t, const AnimationEvent& existing) { return t < existing.time; });
  events_.insert(later, std::move(event));
  return *this;
}

AnimationClip& AnimationClip::Loop(bool loop) {
  loops_ = loop;
  return *this;
}

AnimationClip& AnimationClip::Length(float seconds) {
  // A negative length becomes 0, which has the same effect as setting none.
  length_ = std::max(seconds, 0.0f);
  return *this;
}

// Only the last entries are compared, since both lists are in time order. A last key at 0.6, an
// event at 0.8 and a set length of 0.5 give 0.8; an empty clip gives 0.
float AnimationClip::length() const {
  float end = length_;
  for (const AnimationTrack& track : tracks_) {
    end = std::max(end, track.times.back());
  }
  if (!events_.empty()) {
    end = std::max(end, events_.back().time);
  }
  return end;
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
  // Checked before storing, so a throw leaves the clip's tracks as they were.
  CheckKeys(name_, track);
  tracks_.push_back(std::move(track));
  return *this;
}

}  // namespace liftload
