#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace liftload {

class Scene;

// A node of the scene: a name, a tag, a layer, an active flag, a transform, children in order
// and components. Created and destroyed only through its Scene.
class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::string tag = "Untagged";
  int layer = 0;  // see Layers

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // True when object is this one or lies below it (nullptr: false).
  bool IsAncestorOrSelfOf(const GameObject* object) const;
  // A copy, so that callers may destroy or re-parent children while walking them.
  std::vector<GameObject*> children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const { return children_.at(index); }
  // Moves the object under a new parent (nullptr: a root), at the end of its children.
  // With worldPositionStays the world position and rotation are kept.
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  void SetSiblingIndex(int index);

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date on every change of an active flag, a parent or a destruction.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Looks up a descendant by a path of names separated by "/", e.g. "Coin/Text".
  GameObject* Find(std::string_view path) const;
  // Path from the root, e.g. "Canvas/StageUI/Coin/Text".
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;

  Component& Attach(std::unique_ptr<Component> component);
  void Detach(GameObject* child);
  // Re-derives the cached flag from the parent's, down the tree as far as it changes.
  void RefreshActiveInHierarchy();

  Scene& scene_;
  std::string name_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool activeInHierarchy_ = true;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  Attach(std::move(component));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsAlive()) {
      if (T* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) {
    return nullptr;
  }
  if (T* own = GetComponent<T>()) {
    return own;
  }
  for (GameObject* child : children_) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
      return found;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy()) {
    return found;
  }
  for (const auto& c : components_) {
    if (c->IsAlive()) {
      if (T* t = dynamic_cast<T*>(c.get())) {
        found.push_back(t);
      }
    }
  }
  for (GameObject* child : children_) {
    std::vector<T*> more = child->GetComponentsInChildren<T>(includeInactive);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace liftload
