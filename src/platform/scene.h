#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"

namespace liftload {

// Layers of the scene objects that pointer rays and overlap tests look for.
struct Layers {
  static constexpr int Default = 0;
  static constexpr int UI = 5;
  static constexpr int Floor = 8;
  static constexpr int Elevator = 9;
  static constexpr int Character = 10;
  static constexpr unsigned Mask(int layer) { return 1u << layer; }
  static int NameToLayer(std::string_view name);
};

// Owns every game object. Objects are created and destroyed only here; a destroyed object
// counts as none at once (its references read as none) and its memory goes at the end of the
// frame, so code that is still running on it does not crash.
class Scene {
 public:
  // A template builds an object tree under the root it is given (children, components).
  using Template = std::function<void(GameObject& root)>;
  using ObjectListener = std::function<void(GameObject&)>;

  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene the game runs in (the last one created that is still alive).
  static Scene* Current();

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& Instantiate(const Template& build, GameObject* parent, const glm::vec3& position,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0), std::string name = "");
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // A path of names from a root, e.g. "Canvas/StageUI".
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  const std::vector<GameObject*>& roots() const { return roots_; }

  // Between these, Awake is held back so that a set-up can fill in fields and references
  // before any component wakes; EndBuild wakes them in the order they were added.
  void BeginBuild();
  void EndBuild();

  // Frame steps, called by the engine loop in its order.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();

  // Told when an object stops being active in the hierarchy (deactivated or destroyed), with
  // the object whose flag changed; sequences and tweens use it to stop what it hosts.
  void AddDeactivateListener(ObjectListener listener);

 private:
  friend class GameObject;

  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);
  void OnComponentAttached(Component& component);
  void WakeSubtree(GameObject& object);
  void Wake(Component& component);
  void NotifyDeactivated(GameObject& object);
  void DestroyRecursive(GameObject& object);
  void EndComponent(Component& component);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // in the order they were added
  std::vector<Component*> heldAwake_;
  std::vector<ObjectListener> deactivateListeners_;
  int building_ = 0;
  bool destroyedPending_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (Component* c : components_) {
    if (c->IsAlive() && (includeInactive || c->gameObject().activeInHierarchy())) {
      if (T* t = dynamic_cast<T*>(c)) {
        return t;
      }
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (Component* c : components_) {
    if (c->IsAlive() && (includeInactive || c->gameObject().activeInHierarchy())) {
      if (T* t = dynamic_cast<T*>(c)) {
        found.push_back(t);
      }
    }
  }
  return found;
}

}  // namespace liftload
