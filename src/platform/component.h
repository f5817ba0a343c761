#pragma once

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
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace liftload
