/*
 * Moves one transform property from its start value to a target over time. Advance adds the frame
 * step, waits out the delay, captures the start value once, then applies the eased value or, on
 * the last step, the exact target. Facing is corrected after that, and the callbacks run last,
 * when the transform is already up to date. Stopping, finishing or losing the object makes further
 * calls do nothing.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/transform.h"

namespace liftload {

namespace {
// Elapsed time is a sum of frame steps; a 0.5 s tween at 1/60 s steps must end on its 30th
// step even when the sum comes out a hair short.
constexpr double kTimeSlack = 1e-4;
}  // namespace

float EvaluateEase(Ease ease, float t) {
  if (t <= 0.0f) {
    return 0.0f;
  }
  // Needed for the exact end: the exponential curve alone would give 1 - 2^-10, about 0.999, at t
  // = 1.
  if (t >= 1.0f) {
    return 1.0f;
  }
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::EaseOutExpo:
      // Halfway through the time this is already 1 - 2^-5 = 0.969 of the way.
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::Smooth:
      return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

Tween::Tween(Transform& target, Property property, const glm::vec3& to, float duration,
             TweenOptions options)
    : object_(target.gameObject()),
      property_(property),
      to_(to),
      toRotation_(QuatFromEuler(to)),
      duration_(duration),
      options_(std::move(options)) {}

bool Tween::Advance(float deltaTime) {
  GameObject* object = object_.get();
  if (object == nullptr || stopped_ || finished_) {
    return false;
  }
  elapsed_ += static_cast<double>(deltaTime);
  double delay = static_cast<double>(options_.delay);
  if (elapsed_ + kTimeSlack < delay) {
    return true;
  }
  Transform& transform = object->transform();
  // Taken on the first step after the delay, not at construction, so the motion starts from
  // wherever the object is by then.
  if (!begun_) {
    Begin(transform);
  }
  // Time beyond the delay counts: with a delay of 0.1 and 0.12 elapsed, 0.02 has run. The slack
  // can let a step in slightly early, hence the floor at 0.
  double running = std::max(elapsed_ - delay, 0.0);
  // A duration of 0 is last at once, so the division below never sees it.
  bool last = running + kTimeSlack >= static_cast<double>(duration_);
  glm::vec3 previous = transform.position();
  if (last) {
    ApplyEnd(transform);
  } else {
    auto t = static_cast<float>(running / static_cast<double>(duration_));
    Apply(transform, EvaluateEase(options_.ease, t));
  }
  Face(transform, previous);
  if (options_.onUpdate) {
    options_.onUpdate();
  }
  if (!last) {
    return !stopped_;
  }
  // Set before onComplete, so a callback that asks already sees the tween as ended.
  finished_ = true;
  // An onUpdate that stopped the tween or destroyed the object called off the completion.
  if (!stopped_ && object_ && options_.onComplete) {
    options_.onComplete();
  }
  return false;
}

void Tween::Begin(Transform& transform) {
  begun_ = true;
  switch (property_) {
    case Property::Position:
      from_ = transform.position();
      break;
    case Property::LocalPosition:
      from_ = transform.localPosition;
      break;
    case Property::Rotation:
      fromRotation_ = transform.rotation();
      break;
    case Property::LocalRotation:
      fromRotation_ = transform.localRotation;
      break;
    case Property::Scale:
      from_ = transform.localScale;
      break;
  }
}

void Tween::Apply(Transform& transform, float eased) {
  switch (property_) {
    case Property::Position:
      transform.SetPosition(glm::mix(from_, to_, eased));
      break;
    case Property::LocalPosition:
      transform.localPosition = glm::mix(from_, to_, eased);
      break;
    case Property::Rotation:
      // The shorter arc is taken, so 350 to 10 degrees turns 20, and a target a full 360 away does
      // not turn at all.
      transform.SetRotation(glm::slerp(fromRotation_, toRotation_, eased));
      break;
    case Property::LocalRotation:
      transform.localRotation = glm::slerp(fromRotation_, toRotation_, eased);
      break;
    case Property::Scale:
      transform.localScale = glm::mix(from_, to_, eased);
      break;
  }
}

void Tween::ApplyEnd(Transform& transform) {
  // Set, not interpolated: the object lands exactly on the target whatever the curve.
  switch (property_) {
    case Property::Position:
      transform.SetPosition(to_);
      break;
    case Property::LocalPosition:
      transform.localPosition = to_;
      break;
    case Property::Rotation:
      transform.SetRotation(toRotation_);
      break;
    case Property::LocalRotation:
      transform.localRotation = toRotation_;
      break;
    case Property::Scale:
      transform.localScale = to_;
      break;
  }
}

void Tween::Face(Transform& transform, const glm::vec3& previousPosition) {
  // Facing writes the rotation, which would overwrite what a rotation tween has just applied.
  if (property_ == Property::Rotation || property_ == Property::LocalRotation) {
    return;
  }
  if (options_.lookTarget) {
    transform.LookAt(*options_.lookTarget);
  } else if (options_.orientToPath) {
    glm::vec3 position = transform.position();
    glm::vec3 heading = position - previousPosition;
    // Without movement there is no heading, so the object keeps its rotation; a scale tween with
    // orientToPath ends up here.
    if (glm::dot(heading, heading) > 1e-12f) {
      transform.LookAt(position + heading);
    }
  }
}

}  // namespace liftload
