/*
 * Owns the tweens and steps them once per Update. The public starters all go through Add, which
 * stamps each tween with the frame given to BeginFrame, so BeginFrame must come before anything
 * that starts tweens in that frame. Stopping only sets a flag on the tween; the entries leave the
 * list in one sweep at the end of Update. Handles hold weak pointers and do not keep a tween
 * alive.
 */
#include "platform/tween_manager.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace liftload {

void TweenHandle::Stop() {
  // The lock fails for an empty handle or a tween already swept out, and stopping is then a no-op.
  if (std::shared_ptr<Tween> tween = tween_.lock()) {
    tween->Stop();
  }
}

bool TweenHandle::IsRunning() const {
  std::shared_ptr<Tween> tween = tween_.lock();
  return tween != nullptr && !tween->stopped() && !tween->finished() &&
         tween->gameObject() != nullptr;
}

TweenManager* TweenManager::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &engine->tweens() : nullptr;
}

TweenHandle TweenManager::MoveTo(Transform& transform, const glm::vec3& worldTarget, float time,
                                 TweenOptions options) {
  return Add(transform, Tween::Property::Position, worldTarget, time, std::move(options));
}

TweenHandle TweenManager::LocalMoveTo(Transform& transform, const glm::vec3& localTarget,
                                      float time, TweenOptions options) {
  return Add(transform, Tween::Property::LocalPosition, localTarget, time, std::move(options));
}

TweenHandle TweenManager::RotateTo(Transform& transform, const glm::vec3& worldEuler, float time,
                                   TweenOptions options) {
  return Add(transform, Tween::Property::Rotation, worldEuler, time, std::move(options));
}

TweenHandle TweenManager::LocalRotateTo(Transform& transform, const glm::vec3& localEuler,
                                        float time, TweenOptions options) {
  return Add(transform, Tween::Property::LocalRotation, localEuler, time, std::move(options));
}

TweenHandle TweenManager::ScaleTo(Transform& transform, const glm::vec3& localScale, float time,
                                  TweenOptions options) {
  return Add(transform, Tween::Property::Scale, localScale, time, std::move(options));
}

TweenHandle TweenManager::Add(Transform& transform, Tween::Property property, const glm::vec3& to,
                              float time, TweenOptions options) {
  // A negative time becomes 0, which ends the tween on its first step after any delay.
  auto tween =
      std::make_shared<Tween>(transform, property, to, std::max(time, 0.0f), std::move(options));
  tweens_.push_back({tween, frame_});
  return TweenHandle(tween);
}

void TweenManager::StopTweens(GameObject& object) {
  for (Running& running : tweens_) {
    if (running.tween->gameObject() == &object) {
      // Nothing is erased here, so a callback may call this while Update is walking the list by
      // index.
      running.tween->Stop();
    }
  }
}

bool TweenManager::HasTweens(const GameObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&object](const Running& r) {
    return r.tween->gameObject() == &object && !r.tween->stopped() && !r.tween->finished();
  });
}

void TweenManager::Update(float deltaTime) {
  // Callbacks may start or stop tweens; new ones are appended and wait for the next frame.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // The count alone does not keep new tweens out, since some were added earlier in this frame:
    // one stamped 7 is skipped in frame 7 and steps first in frame 8.
    if (tweens_[i].createdFrame == frame_) {
      continue;
    }
    // A copy, not a reference: a callback that starts a tween can make the vector reallocate while
    // Advance is still running.
    std::shared_ptr<Tween> tween = tweens_[i].tween;
    tween->Advance(deltaTime);
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const Running& r) {
                                 // Advance's result is not used; these tests also catch tweens
                                 // stopped, or whose object was destroyed, by a later callback in
                                 // the same pass.
                                 return r.tween->stopped() || r.tween->finished() ||
                                        r.tween->gameObject() == nullptr;
                               }),
                tweens_.end());
}

int TweenManager::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const Running& r) {
    // Stopped entries may still be in the list until the next sweep; tweens waiting out their
    // delay do count.
    return !r.tween->stopped() && !r.tween->finished() && r.tween->gameObject() != nullptr;
  }));
}

}  // namespace liftload
