/*
 * Owns the scene's objects and drives their components from attachment through Awake, Start and
 * updates to destruction. A new component is listed at once and woken if its object is active, or
 * held until the outermost build ends. RunStarts enters started components in the two update lists
 * that RunUpdates and RunLateUpdates walk. Destroy ends life immediately but leaves the memory and
 * the list entries in place; FlushDestroyed removes them, so it must not run while any of these
 * lists is being walked.
 */
#include "platform/scene.h"

#include <algorithm>

namespace liftload {

namespace {
Scene* currentScene = nullptr;
}  // namespace

Scene::Scene() {
  currentScene = this;
}

Scene::~Scene() {
  // Tear down without running game hooks: the game is over, nothing may react any more.
  deactivateListeners_.clear();
  // A newer scene may have taken over already, and destroying the older one must not clear it.
  if (currentScene == this) {
    currentScene = nullptr;
  }
}

Scene* Scene::Current() {
  return currentScene;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  // Held by pointer, so references to objects stay valid when the vector grows.
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
    object.RefreshActiveInHierarchy();
  } else {
    roots_.push_back(&object);
  }
  return object;
}

GameObject& Scene::Instantiate(const Template& build, GameObject* parent, const glm::vec3& position,
                               const glm::quat& rotation, std::string name) {
  // Holds back every Awake until the placing and the template are done, so components wake with
  // their final set-up. Builds nest: an Instantiate inside a template wakes nothing until the
  // outer one ends.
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
    // Listeners hear of it while the object is still whole and in its place in the tree. An object
    // that was already inactive is not announced.
    NotifyDeactivated(*object);
  }
  // Unlinked right away, so walks down from the roots no longer meet it although its memory
  // remains until the flush.
  if (object->parent_ != nullptr) {
    object->parent_->Detach(object);
  } else {
    RemoveRoot(object);
  }
  DestroyRecursive(*object);
  destroyedPending_ = true;
}

void Scene::DestroyRecursive(GameObject& object) {
  // Set before the components end, so their OnDestroy already finds the object marked destroyed
  // and inactive. The object's own components end before those of its children.
  object.destroyed_ = true;
  object.activeInHierarchy_ = false;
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
  // OnDestroy pairs with Awake: a component that never woke ends without it.
  if (component.awoken_) {
    component.OnDestroy();
  }
  component.EndLife();
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  // "A/B/C" splits into "A" for the roots and "B/C" for the search below. Roots may share a name,
  // so a match without the rest of the path moves on to the next root. Without a slash, npos makes
  // this the whole path.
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
    // Destroyed objects remain listed until the flush. The list is in creation order, so of
    // several active objects with the tag the oldest is returned.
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
    // Swapped out first, because an Awake may begin a build of its own and fill heldAwake_ during
    // the walk.
    held.swap(heldAwake_);
    for (Component* component : held) {
      // Checked again for each one, since an earlier Awake may have destroyed or deactivated it.
      // One skipped for being inactive stays unwoken, which WakeSubtree looks for.
      if (component->IsAlive() && component->gameObject().activeInHierarchy()) {
        Wake(*component);
      }
    }
  }
}

void Scene::OnComponentAttached(Component& component) {
  component.addedOrder_ = ++addedCount_;
  components_.push_back(&component);
  notStarted_.push_back(&component);
  startsDue_ = true;
  // Through a reference typeid gives the most derived type, so the component must be fully
  // constructed by now.
  const std::type_index type(typeid(component));
  auto found = typeListOf_.find(type);
  if (found == typeListOf_.end()) {
    // Each TypeList has its own allocation, so the pointers in typeListOf_ survive growth of
    // typeLists_.
    typeLists_.push_back(std::make_unique<TypeList>(TypeList{type, {}}));
    found = typeListOf_.emplace(type, typeLists_.back().get()).first;
  }
  if (found->second->components.empty()) {
    listsOfType_.clear();  // a type (back) in the scene: the lists that match it change
  }
  found->second->components.push_back(&component);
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
  // Wakes an object's own components before its children's. A child switched off itself is passed
  // over with everything below it.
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
  // Marked before the call, so an Awake that leads back here does not run twice.
  component.awoken_ = true;
  startsDue_ = true;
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
  if (!startsDue_) {
    return;
  }
  // Cleared before the loop, so a component woken by some Start raises it again for the next call.
  startsDue_ = false;
  // A Start may add components; those start in the same pass, before their first Update.
  bool anyStarted = false;
  for (size_t i = 0; i < notStarted_.size(); ++i) {
    Component* c = notStarted_[i];
    if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      // Marked and entered in the update lists before Start runs. It leaves notStarted_ only after
      // the loop, which keeps the index valid.
      c->started_ = true;
      anyStarted = true;
      OnStarted(*c);
      c->Start();
    }
  }
  if (anyStarted) {
    std::erase_if(notStarted_, [](const Component* c) { return c->started_; });
  }
}

void Scene::OnStarted(Component& component) {
  const auto byOrder = [](const Component* a, const Component* b) {
    return a->addedOrder() < b->addedOrder();
  };
  for (std::vector<Component*>* list : {&updating_, &lateUpdating_}) {
    // Keeps the lists in the order components were added, however late one starts: number 3
    // starting after 1, 2 and 4 goes in before 4.
    list->insert(std::upper_bound(list->begin(), list->end(), &component, byOrder), &component);
  }
}

namespace {

// Calls hook on the active, enabled components of list (those there when the walk begins),
// then drops the ones whose hook turned out to be the default.
template <class Hook>
void RunHook(std::vector<Component*>& list, Hook hook, bool Component::*usesDefault) {
  size_t count = list.size();
  bool anyDefault = false;
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->isActiveAndEnabled()) {
      (c->*hook)();
      // Read after the call, so each component has its hook called at least once before it can be
      // dropped. An inactive or disabled one keeps its place.
      anyDefault = anyDefault || c->*usesDefault;
    }
  }
  if (anyDefault) {
    std::erase_if(list, [usesDefault](const Component* c) { return c->*usesDefault; });
  }
}

}  // namespace

void Scene::RunUpdates() {
  RunHook(updating_, &Component::Update, &Component::defaultUpdate_);
}

void Scene::RunLateUpdates() {
  RunHook(lateUpdating_, &Component::LateUpdate, &Component::defaultLateUpdate_);
}

void Scene::FlushDestroyed() {
  if (!destroyedPending_) {
    return;
  }
  destroyedPending_ = false;
  const auto dead = [](const Component* c) { return !c->IsAlive(); };
  // The raw pointer lists are cleaned before anything is freed, because the test reads each
  // component through its pointer.
  std::erase_if(components_, dead);
  std::erase_if(notStarted_, dead);
  std::erase_if(updating_, dead);
  std::erase_if(lateUpdating_, dead);
  for (auto& list : typeLists_) {
    // An emptied list stays, so the pointers in typeListOf_ hold; OnComponentAttached notices when
    // such a type comes back.
    std::erase_if(list->components, dead);
  }
  heldAwake_.erase(std::remove_if(heldAwake_.begin(), heldAwake_.end(),
                                  [](Component* c) { return !c->IsAlive(); }),
                   heldAwake_.end());
  // Frees components ended one by one on living objects as well as those of destroyed objects,
  // which go last.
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
