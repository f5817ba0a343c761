#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"
#include "platform/render/scene_light.h"

namespace liftload {

// Layers of the scene objects that pointer rays and overlap tests look for.
struct Layers {
  static constexpr int Default = 0;
  static constexpr int UI = 5;
  static constexpr int Floor = 8;
  static constexpr int Elevator = 9;
  static constexpr int Character = 10;
  static constexpr unsigned Mask(int layer) { return 1u << layer; }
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
  // Calls visit(T&) for each component FindObjectsOfType would return, in the same order,
  // without gathering them first. visit must not add components.
  template <class T, class Visit>
  void ForEachObjectOfType(bool includeInactive, Visit&& visit) const;
  const std::vector<GameObject*>& roots() const { return roots_; }

  // What lights the scene's meshes; the scene's set-up picks it.
  SceneLight light;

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
  friend class Component;

  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);
  void OnComponentAttached(Component& component);
  void WakeSubtree(GameObject& object);
  void Wake(Component& component);
  void NotifyDeactivated(GameObject& object);
  void DestroyRecursive(GameObject& object);
  void EndComponent(Component& component);
  // A component whose Start has just run joins the ones the frame updates.
  void OnStarted(Component& component);
  // Something may have become ready to start (woken, enabled, activated).
  void MarkStartsDue() { startsDue_ = true; }

  // The components of one dynamic type, in the order they were added.
  struct TypeList {
    std::type_index type;
    std::vector<Component*> components;
  };
  // The lists whose type is, or derives from, T's; computed on first use and again after a
  // type first shows up.
  template <class T>
  const std::vector<const TypeList*>& ListsOf() const;
  template <class T, class Visit>
  void VisitList(const std::vector<Component*>& list, bool includeInactive, Visit& visit) const;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // in the order they were added
  // The walks of the frame only look at the components they may concern, in the order added:
  // those not started yet (looked at only after something may have made one ready), and the
  // started ones that have not yet shown they keep the default Update or LateUpdate.
  std::vector<Component*> notStarted_;
  std::vector<Component*> updating_;
  std::vector<Component*> lateUpdating_;
  bool startsDue_ = false;
  std::uint64_t addedCount_ = 0;
  std::vector<std::unique_ptr<TypeList>> typeLists_;
  std::unordered_map<std::type_index, TypeList*> typeListOf_;
  mutable std::unordered_map<std::type_index, std::vector<const TypeList*>> listsOfType_;
  std::vector<Component*> heldAwake_;
  std::vector<ObjectListener> deactivateListeners_;
  int building_ = 0;
  bool destroyedPending_ = false;
};

template <class T>
const std::vector<const Scene::TypeList*>& Scene::ListsOf() const {
  auto found = listsOfType_.find(std::type_index(typeid(T)));
  if (found != listsOfType_.end()) {
    return found->second;
  }
  std::vector<const TypeList*> lists;
  for (const auto& list : typeLists_) {
    // Every list holds at least the component it was made for until the end of its frame, and
    // the cache is dropped whenever a list is made.
    if (!list->components.empty() && dynamic_cast<T*>(list->components.front()) != nullptr) {
      lists.push_back(list.get());
    }
  }
  return listsOfType_.emplace(std::type_index(typeid(T)), std::move(lists)).first->second;
}

template <class T, class Visit>
void Scene::VisitList(const std::vector<Component*>& list, bool includeInactive,
                      Visit& visit) const {
  for (Component* c : list) {
    if (c->IsAlive() && (includeInactive || c->gameObject().activeInHierarchy())) {
      visit(*dynamic_cast<T*>(c));
    }
  }
}

template <class T, class Visit>
void Scene::ForEachObjectOfType(bool includeInactive, Visit&& visit) const {
  const std::vector<const TypeList*>& lists = ListsOf<T>();
  if (lists.size() == 1) {
    VisitList<T>(lists.front()->components, includeInactive, visit);
    return;
  }
  if (lists.empty()) {
    return;
  }
  // Several types: in the order of adding across them all.
  std::vector<Component*> merged;
  for (const TypeList* list : lists) {
    merged.insert(merged.end(), list->components.begin(), list->components.end());
  }
  std::sort(merged.begin(), merged.end(), [](const Component* a, const Component* b) {
    return a->addedOrder() < b->addedOrder();
  });
  VisitList<T>(merged, includeInactive, visit);
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  T* first = nullptr;
  ForEachObjectOfType<T>(includeInactive, [&first](T& t) {
    if (first == nullptr) {
      first = &t;
    }
  });
  return first;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  ForEachObjectOfType<T>(includeInactive, [&found](T& t) { found.push_back(&t); });
  return found;
}

}  // namespace liftload
