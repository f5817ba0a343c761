/*
 * Reaches the transform and scene through owner_, and notifies the scene when a disabled component
 * is switched on.
 */
#include "platform/component.h"

#include "platform/game_object.h"
#include "platform/scene.h"

namespace liftload {

Transform& Component::transform() const {
  return owner_->transform();
}

Scene& Component::scene() const {
  return owner_->scene();
}

void Component::SetEnabled(bool enabled) {
  if (enabled && !enabled_ && owner_ != nullptr) {
    owner_->scene().MarkStartsDue();
  }
  enabled_ = enabled;
}

bool Component::isActiveAndEnabled() const {
  // IsAlive comes first, so owner_ is not followed for a dead component.
  return IsAlive() && enabled_ && owner_->activeInHierarchy();
}

}  // namespace liftload
