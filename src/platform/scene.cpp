#include "platform/scene.h"

#include <algorithm>

namespace liftload {

namespace {
Scene* currentScene = nullptr;
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name == "UI") {
    return UI;
  }
  if (name == "Floor") {
    return Floor;
  }
  if (name == "Elevator") {
    return Elevator;
  }
  if (name == "Character") {
    return Character;
  }
  return Default;
}

Scene::Scene() {
  currentScene = this;
}

Scene::~Scene() {
  // Tear down without running game hooks: the game is over, nothing may react any more.
  deactivateListeners_.clear();
  if (currentScene == this) {
    currentScene = nullptr;
  }
}

Scene* Scene::Current() {
  return currentScene;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  } else {
    roots_.push_back(&object);
  }
  return object;
}

GameObject& Scene::Instantiate(const Template& build, GameObject* parent, const glm::vec3& position,
                               const glm::quat& rotation, std::string name) {
  BeginBuild();
  GameObject& root = CreateObject(name.empty() ? "Instance" : std::move(name), parent);
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  if (build) {
    build(root);
  }
  EndBuild();
  return root;
}

void Scene::Destroy(GameObject* object) {
  if (object == nullptr || object->destroyed_) {
    return;
  }
  bool wasActive = object->activeInHierarchy();
  if (wasActive) {
    NotifyDeactivated(*object);
  }
  if (object->parent_ != nullptr) {
    object->parent_->Detach(object);
  } else {
    RemoveRoot(object);
  }
  DestroyRecursive(*object);
  destroyedPending_ = true;
}

void Scene::DestroyRecursive(GameObject& object) {
  object.destroyed_ = true;
  for (auto& component : object.components_) {
    EndComponent(*component);
  }
  for (GameObject* child : object.children_) {
    DestroyRecursive(*child);
  }
  object.EndLife();
}

void Scene::Destroy(Component* component) {
  if (component == nullptr || !component->IsAlive()) {
    return;
  }
  EndComponent(*component);
  destroyedPending_ = true;
}

void Scene::EndComponent(Component& component) {
  if (!component.IsAlive()) {
    return;
  }
  if (component.awoken_) {
    component.OnDestroy();
  }
  component.EndLife();
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name() == first) {
      if (slash == std::string_view::npos) {
        return root;
      }
      if (GameObject* found = root->Find(path.substr(slash + 1))) {
        return found;
      }
    }
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object->IsAlive() && object->tag == tag && object->activeInHierarchy()) {
      return object.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (object->IsAlive() && object->tag == tag && object->activeInHierarchy()) {
      found.push_back(object.get());
    }
  }
  return found;
}

void Scene::BeginBuild() {
  ++building_;
}

void Scene::EndBuild() {
  if (building_ > 0 && --building_ == 0) {
    std::vector<Component*> held;
    held.swap(heldAwake_);
    for (Component* component : held) {
      if (component->IsAlive() && component->gameObject().activeInHierarchy()) {
        Wake(*component);
      }
    }
  }
}

void Scene::OnComponentAttached(Component& component) {
  components_.push_back(&component);
  if (building_ > 0) {
    heldAwake_.push_back(&component);
  } else if (component.gameObject().activeInHierarchy()) {
    Wake(component);
  }
}

void Scene::WakeSubtree(GameObject& object) {
  if (building_ > 0) {
    return;  // EndBuild wakes everything that is active by then
  }
  for (auto& component : object.components_) {
    if (component->IsAlive() && !component->awoken_) {
      Wake(*component);
    }
  }
  for (GameObject* child : object.children_) {
    if (child->activeSelf_) {
      WakeSubtree(*child);
    }
  }
}

void Scene::Wake(Component& component) {
  if (component.awoken_) {
    return;
  }
  component.awoken_ = true;
  component.Awake();
}

void Scene::NotifyDeactivated(GameObject& object) {
  for (size_t i = 0; i < deactivateListeners_.size(); ++i) {
    deactivateListeners_[i](object);
  }
}

void Scene::AddDeactivateListener(ObjectListener listener) {
  deactivateListeners_.push_back(std::move(listener));
}

void Scene::RunStarts() {
  // A Start may add components; those start in the same pass, before their first Update.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::RunUpdates() {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->isActiveAndEnabled()) {
      c->Update();
    }
  }
}

void Scene::RunLateUpdates() {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->isActiveAndEnabled()) {
      c->LateUpdate();
    }
  }
}

void Scene::FlushDestroyed() {
  if (!destroyedPending_) {
    return;
  }
  destroyedPending_ = false;
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](Component* c) { return !c->IsAlive(); }),
                    components_.end());
  heldAwake_.erase(std::remove_if(heldAwake_.begin(), heldAwake_.end(),
                                  [](Component* c) { return !c->IsAlive(); }),
                   heldAwake_.end());
  for (auto& object : objects_) {
    auto& list = object->components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); }),
               list.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }),
                 objects_.end());
}

void Scene::AddRoot(GameObject* object) {
  roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

}  // namespace liftload
