#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/tween.h"

namespace liftload {

// What one track of a clip drives on its target object.
enum class AnimatedProperty {
  LocalPosition,  // xyz, relative to the parent
  LocalRotation,  // Euler degrees xyz (see QuatFromEuler), blended angle by angle: 0 → 360 spins
  LocalScale,     // xyz
  Color,          // RGBA of every renderer on the object (mesh renderers, UI graphics)
  Alpha,          // alpha of every renderer on the object; their RGB stays
  TreeAlpha,      // a factor on the alpha every renderer in the object's tree had before the
                  // animator first changed it (a whole building fades, glass stays clearer);
                  // the tree is walked every frame the track plays, so resting states should
                  // leave it out rather than hold it with a single key
};

struct FloatKey {
  float time;  // seconds from the clip's start
  float value;
};

struct Vec3Key {
  float time;  // seconds
  glm::vec3 value;
};

struct ColorKey {
  float time;       // seconds
  glm::vec4 value;  // RGBA, 0..1
};

// One property of one object over time. Every kind of value is held as a vec4 (xyz for
// vectors, x for a float) so that one piece of code blends them all.
struct AnimationTrack {
  std::string path;  // of the target under the animator's object, "" for that object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  Ease ease = Ease::Linear;       // the curve between each pair of neighbouring keys
  std::vector<float> times;       // ascending, at least one
  std::vector<glm::vec4> values;  // one for each time

  // The value at a time of the clip: the first key's before it, the last key's from its time
  // on (exactly, not a blend that comes out close), a blend between neighbours otherwise.
  glm::vec4 Sample(double time) const;
};

// Calls the game method bound under `function` with `argument` when the clip's time passes
// `time` (see Animator::BindEvent).
struct AnimationEvent {
  float time;  // seconds from the clip's start
  std::string function;
  int argument = 0;
};

// A motion as plain data: key-framed tracks and timed events, built in code so that it reads
// as a description of the motion, e.g.
//
//   AnimationClip("door3open")
//       .Position("Door3/LeafLeft", {{0.0f, {0, 0, 0}}, {0.6f, {-0.45f, 0, 0}}}, Ease::Smooth)
//       .Position("Door3/LeafRight", {{0.0f, {0, 0, 0}}, {0.6f, {0.45f, 0, 0}}}, Ease::Smooth)
//       .Event(0.6f, "OnDoorOpened", 3);
//
// The clip ends at its last key or event unless Length says later; it holds its last pose
// there, or starts again when it loops. Keys out of time order, negative times and tracks
// without keys are faults of the set-up code and throw std::invalid_argument.
class AnimationClip {
 public:
  explicit AnimationClip(std::string name = {});

  AnimationClip& Position(std::string path, const std::vector<Vec3Key>& keys,
                          Ease ease = Ease::Linear);
  AnimationClip& Rotation(std::string path, const std::vector<Vec3Key>& eulerKeys,
                          Ease ease = Ease::Linear);
  AnimationClip& Scale(std::string path, const std::vector<Vec3Key>& keys,
                       Ease ease = Ease::Linear);
  AnimationClip& Color(std::string path, const std::vector<ColorKey>& keys,
                       Ease ease = Ease::Linear);
  AnimationClip& Alpha(std::string path, const std::vector<FloatKey>& keys,
                       Ease ease = Ease::Linear);
  AnimationClip& TreeAlpha(std::string path, const std::vector<FloatKey>& keys,
                           Ease ease = Ease::Linear);
  AnimationClip& Event(float time, std::string function, int argument = 0);
  AnimationClip& Loop(bool loop = true);
  // At least this long (seconds): the last pose is held until then.
  AnimationClip& Length(float seconds);

  const std::string& name() const { return name_; }
  // Seconds: the explicit length or the last key or event, whichever is later.
  float length() const;
  bool loops() const { return loops_; }
  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  // In time order; events of equal time in the order they were added.
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  AnimationClip& AddTrack(AnimationTrack track);

  std::string name_;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
  float length_ = 0.0f;
  bool loops_ = false;
};

}  // namespace liftload
