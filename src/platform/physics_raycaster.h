#pragma once

#include "platform/component.h"
#include "platform/physics.h"
#include "platform/pointer_handlers.h"

namespace liftload {

// Scene picking: put on the camera whose view the player touches. It answers which collider's
// object lies under a screen point, through the camera, up to its far plane. The game switches
// it off (SetEnabled(false)) while a panel covers the stage.
class PhysicsRaycaster : public Component, public IPointerRaycaster {
 public:
  unsigned eventMask = Physics::AllLayers;

  GameObject* RaycastPointer(const glm::vec2& screenPoint) override;
  bool RaycasterEnabled() const override { return isActiveAndEnabled(); }
};

}  // namespace liftload
