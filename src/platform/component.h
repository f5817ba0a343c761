#pragma once

#include <cstdint>

#include "platform/object.h"

namespace liftload {

class GameObject;
class Scene;
class Transform;

// A behaviour attached to a game object. The scene calls the hooks in a fixed order:
// Awake once when the object is first active, Start before the component's first frame,
// Update every frame while active and enabled, LateUpdate after sequences, tweens and
// animation, OnDestroy when the component or its object is destroyed.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void Start() {}
  // The defaults do nothing, and tell the scene that it need not call them again.
  virtual void Update() { defaultUpdate_ = true; }
  virtual void LateUpdate() { defaultLateUpdate_ = true; }
  virtual void OnDestroy() {}

  // Components of a scene count up in the order they were added.
  std::uint64_t addedOrder() const { return addedOrder_; }

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool defaultUpdate_ = false;
  bool defaultLateUpdate_ = false;
  std::uint64_t addedOrder_ = 0;
};

}  // namespace liftload
