/*
 * Keeps the tree of game objects and their active state consistent. Parents and the scene's root
 * list refer to objects by plain pointers, while an object owns its components. Whether an object
 * is active in the hierarchy is cached; SetParent and SetActive refresh it down the subtree before
 * they tell the scene, so whatever the scene then calls sees the new state.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/scene.h"

namespace liftload {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) {
    return;
  }
  // Read before the move, while the old parent still applies. Scale is not carried over.
  glm::vec3 worldPosition = transform_.position();
  glm::quat worldRotation = transform_.rotation();
  bool wasActive = activeInHierarchy();
  if (parent_ != nullptr) {
    parent_->Detach(this);
  } else {
    scene_.RemoveRoot(this);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
  } else {
    scene_.AddRoot(this);
  }
  RefreshActiveInHierarchy();
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
  }
  if (wasActive && !activeInHierarchy()) {
    scene_.NotifyDeactivated(*this);
  } else if (!wasActive && activeInHierarchy()) {
    scene_.WakeSubtree(*this);
  }
}

void GameObject::SetSiblingIndex(int index) {
  std::vector<GameObject*>& siblings = parent_ != nullptr ? parent_->children_ : scene_.roots_;
  // Removed first, so the index counts the other siblings: in A B C D, moving A to 2 gives B C A
  // D. An index past the end puts it last.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void GameObject::RefreshActiveInHierarchy() {
  const bool active =
      activeSelf_ && !destroyed_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // Children depend on this object only through this flag, so if it is unchanged their cached
  // values still hold.
  if (active == activeInHierarchy_) {
    return;
  }
  activeInHierarchy_ = active;
  if (active) {
    scene_.MarkStartsDue();
  }
  for (GameObject* child : children_) {
    child->RefreshActiveInHierarchy();
  }
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_ || destroyed_) {
    return;
  }
  bool wasActive = activeInHierarchy();
  // Under an inactive parent this only records the wish; the object becomes active when the parent
  // does.
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (wasActive && !active) {
    scene_.NotifyDeactivated(*this);
  } else if (!wasActive && activeInHierarchy()) {
    scene_.WakeSubtree(*this);
  }
}

// Takes one path part per turn among direct children, inactive ones included; the first of equal
// names wins. An empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* child : current->children_) {
      if (child->name_ == part) {
        next = child;
        break;
      }
    }
    if (next == nullptr) {
      return nullptr;
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

bool GameObject::IsAncestorOrSelfOf(const GameObject* object) const {
  for (; object != nullptr; object = object->parent_) {
    if (object == this) {
      return true;
    }
  }
  return false;
}

std::string GameObject::Path() const {
  return parent_ != nullptr ? parent_->Path() + "/" + name_ : name_;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  // The owner must be set before the scene is told, since gameObject() dereferences it.
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  scene_.OnComponentAttached(ref);
  return ref;
}

void GameObject::Detach(GameObject* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

}  // namespace liftload
