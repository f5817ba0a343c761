#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"
#include "platform/ui/graphic.h"

namespace liftload {

namespace {

// Clip time is a sum of frame steps; a 0.5 s clip at 1/60 s steps must end on its 30th step
// even when the sum comes out a hair short, and an event at 0.25 s must fire on the 15th.
constexpr double kTimeSlack = 1e-4;
// More passes of a looping clip than this in one frame are skipped without their events: a
// frame that long is a stall, and replaying them all would only stall it further.
constexpr int kMaxLoopPassesPerStep = 64;

// The tint of a renderer the animator can colour, or nullptr.
glm::vec4* ColorOf(Component& component) {
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&component)) {
    return &mesh->color;
  }
  if (auto* graphic = dynamic_cast<Graphic*>(&component)) {
    return &graphic->color;
  }
  return nullptr;
}

glm::vec4 ToVec4(const glm::quat& q) {
  return glm::vec4(q.x, q.y, q.z, q.w);
}

glm::quat ToQuat(const glm::vec4& v) {
  return glm::quat(v.w, v.x, v.y, v.z);
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Animator::Animator(AnimatorController controller)
    : Animator(std::make_shared<const AnimatorController>(std::move(controller))) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (controller) {
    controller->Validate();
  }
  controller_ = std::move(controller);
  ++generation_;
  StartLayers();
}

void Animator::StartLayers() {
  runs_.assign(controller_ ? controller_->layers().size() : 0, LayerRun{});
}

void Animator::SetTrigger(std::string_view name) {
  if (!Contains(triggers_, name)) {
    triggers_.emplace_back(name);
  }
}

void Animator::ResetTrigger(std::string_view name) {
  std::erase(triggers_, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return Contains(triggers_, name);
}

void Animator::Reset() {
  for (auto& [key, saved] : saved_) {
    if (Object* owner = saved.owner.get()) {
      Restore(*owner, key.second, saved.value);
    }
  }
  saved_.clear();
  triggers_.clear();
  ++generation_;
  StartLayers();
}

void Animator::BindEvent(std::string function, EventHandler handler) {
  handlers_.emplace_back(std::move(function), std::move(handler));
}

int Animator::LayerIndex(std::string_view layer) const {
  if (controller_) {
    const std::vector<AnimatorLayer>& layers = controller_->layers();
    for (size_t i = 0; i < layers.size(); ++i) {
      if (layers[i].name == layer) {
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

std::string_view Animator::CurrentState(size_t layer) const {
  if (!controller_ || layer >= runs_.size()) {
    return {};
  }
  return controller_->layers()[layer].states[runs_[layer].state].name;
}

double Animator::StateTime(size_t layer) const {
  return layer < runs_.size() ? runs_[layer].time : 0.0;
}

void Animator::Awake() {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    return;
  }
  // The hook holds a weak reference: it stops calling, and takes itself out, the moment the
  // animator is destroyed, without the animator having to reach the engine while torn down.
  auto id = std::make_shared<int>(0);
  *id = engine->AddFrameHook(FrameHookStage::Animation,
                             [self = Ref<Animator>(this), engine, id](float deltaTime) {
                               if (Animator* animator = self.get()) {
                                 animator->Advance(deltaTime);
                               } else {
                                 engine->RemoveFrameHook(*id);
                               }
                             });
}

void Animator::Advance(float deltaTime) {
  if (!controller_ || !isActiveAndEnabled()) {
    return;
  }
  // Held here so that an event handing the animator a new controller cannot free the one
  // being stepped.
  std::shared_ptr<const AnimatorController> controller = controller_;
  // Every layer sees the triggers set before this step, even one an earlier layer just took.
  std::vector<std::string> offered = triggers_;
  for (size_t i = 0; i < runs_.size(); ++i) {
    if (!StepLayer(*controller, i, deltaTime, offered)) {
      return;
    }
  }
}

bool Animator::StepLayer(const AnimatorController& controller, size_t index, float deltaTime,
                         const std::vector<std::string>& offered) {
  const AnimatorLayer& layer = controller.layers()[index];
  LayerRun& run = runs_[index];
  if (const AnimatorTransition* transition = TriggeredTransition(layer, run, offered)) {
    ResetTrigger(transition->trigger);
    Enter(layer, run, transition->to);
  }
  if (!run.fresh) {
    run.time += static_cast<double>(deltaTime);
  }
  run.fresh = false;
  if (!PlayToTime(layer, run)) {
    return false;
  }
  ApplyClip(*layer.states[run.state].clip, run.time);
  return true;
}

bool Animator::PlayToTime(const AnimatorLayer& layer, LayerRun& run) {
  // A chain of clips that end at once (zero length) must not go round for ever.
  size_t hopsLeft = layer.states.size();
  int passesLeft = kMaxLoopPassesPerStep;
  while (true) {
    const AnimationClip& clip = *layer.states[run.state].clip;
    double length = static_cast<double>(clip.length());
    bool ended = run.time + kTimeSlack >= length;
    if (!CallEvents(run, clip, ended ? length : run.time)) {
      return false;
    }
    if (!ended) {
      return true;
    }
    const AnimatorTransition* next = FinishedTransition(layer, run.state);
    if (next != nullptr && hopsLeft > 0) {
      --hopsLeft;
      ApplyClip(clip, length);  // the last key is reached, even if the next clip shows at once
      double leftover = std::max(run.time - length, 0.0);
      Enter(layer, run, next->to);
      run.time = leftover;
      run.fresh = false;
      continue;
    }
    if (clip.loops() && length > 0.0 && passesLeft > 0) {
      --passesLeft;
      run.time = std::max(run.time - length, 0.0);
      run.nextEvent = 0;
      continue;
    }
    if (clip.loops() && length > 0.0) {
      SkipPasses(clip, run);
    } else {
      run.time = length;
    }
    return true;
  }
}

void Animator::SkipPasses(const AnimationClip& clip, LayerRun& run) {
  double length = static_cast<double>(clip.length());
  run.time = std::fmod(run.time, length);
  const std::vector<AnimationEvent>& events = clip.events();
  run.nextEvent = 0;
  while (run.nextEvent < events.size() &&
         static_cast<double>(events[run.nextEvent].time) <= run.time + kTimeSlack) {
    ++run.nextEvent;
  }
}

bool Animator::CallEvents(LayerRun& run, const AnimationClip& clip, double upTo) {
  const std::vector<AnimationEvent>& events = clip.events();
  int generation = generation_;
  while (run.nextEvent < events.size() &&
         static_cast<double>(events[run.nextEvent].time) <= upTo + kTimeSlack) {
    AnimationEvent event = events[run.nextEvent];  // the handler may replace the clip
    ++run.nextEvent;
    Dispatch(event);
    if (!Unchanged(generation)) {
      return false;
    }
  }
  return true;
}

const AnimatorTransition* Animator::TriggeredTransition(
    const AnimatorLayer& layer, const LayerRun& run,
    const std::vector<std::string>& offered) const {
  const std::string& current = layer.states[run.state].name;
  for (bool fromAny : {true, false}) {
    for (const AnimatorTransition& transition : layer.transitions) {
      bool isAny = transition.from == AnimatorController::kAnyState;
      bool applies = isAny ? fromAny : (!fromAny && transition.from == current);
      if (applies && !transition.trigger.empty() && Contains(offered, transition.trigger)) {
        return &transition;
      }
    }
  }
  return nullptr;
}

const AnimatorTransition* Animator::FinishedTransition(const AnimatorLayer& layer, int state) {
  for (const AnimatorTransition& transition : layer.transitions) {
    if (transition.trigger.empty() && transition.from == layer.states[state].name) {
      return &transition;
    }
  }
  return nullptr;
}

void Animator::Enter(const AnimatorLayer& layer, LayerRun& run, std::string_view state) {
  run.state = std::max(AnimatorController::FindState(layer, state), 0);
  run.time = 0.0;
  run.nextEvent = 0;
  run.fresh = true;
}

void Animator::Dispatch(const AnimationEvent& event) {
  // By index, with a copy of each handler: a handler may bind more handlers.
  for (size_t i = 0; i < handlers_.size(); ++i) {
    if (handlers_[i].first == event.function) {
      EventHandler handler = handlers_[i].second;
      handler(event.argument);
      if (!IsAlive()) {
        return;
      }
    }
  }
}

void Animator::ApplyClip(const AnimationClip& clip, double time) {
  for (const AnimationTrack& track : clip.tracks()) {
    if (GameObject* target = Resolve(track.path)) {
      ApplyTrack(*target, track.property, track.Sample(time));
    }
  }
}

void Animator::ApplyTrack(GameObject& target, AnimatedProperty property, const glm::vec4& value) {
  Transform& transform = target.transform();
  switch (property) {
    case AnimatedProperty::LocalPosition:
      Save(target, Slot::Position, glm::vec4(transform.localPosition, 0.0f));
      transform.localPosition = glm::vec3(value);
      return;
    case AnimatedProperty::LocalRotation:
      Save(target, Slot::Rotation, ToVec4(transform.localRotation));
      transform.localRotation = QuatFromEuler(glm::vec3(value));
      return;
    case AnimatedProperty::LocalScale:
      Save(target, Slot::Scale, glm::vec4(transform.localScale, 0.0f));
      transform.localScale = glm::vec3(value);
      return;
    case AnimatedProperty::Color:
    case AnimatedProperty::Alpha:
      for (const auto& component : target.components()) {
        glm::vec4* color = component->IsAlive() ? ColorOf(*component) : nullptr;
        if (color != nullptr) {
          Save(*component, Slot::Color, *color);
          if (property == AnimatedProperty::Color) {
            *color = value;
          } else {
            color->a = value.x;
          }
        }
      }
      return;
    case AnimatedProperty::TreeAlpha:
      ApplyTreeAlpha(target, value.x);
      return;
  }
}

void Animator::ApplyTreeAlpha(GameObject& object, float factor) {
  for (const auto& component : object.components()) {
    glm::vec4* color = component->IsAlive() ? ColorOf(*component) : nullptr;
    if (color != nullptr) {
      color->a = Save(*component, Slot::Color, *color).a * factor;
    }
  }
  for (int i = 0; i < object.childCount(); ++i) {
    ApplyTreeAlpha(*object.GetChild(i), factor);
  }
}

GameObject* Animator::Resolve(const std::string& path) {
  if (path.empty()) {
    return &gameObject();
  }
  auto cached = targets_.find(path);
  if (cached != targets_.end()) {
    if (GameObject* target = cached->second.get()) {
      return target;
    }
  }
  // Looked up again while missing: the target may be created, or replaced, later.
  GameObject* target = gameObject().Find(path);
  targets_[path] = Ref<GameObject>(target);
  return target;
}

const glm::vec4& Animator::Save(Object& owner, Slot slot, const glm::vec4& current) {
  if (saved_.size() >= pruneAt_) {
    // Renderers under a fading tree come and go (people walk in and out of a building); the
    // values of those destroyed since are of no more use.
    std::erase_if(saved_, [](const auto& entry) { return !entry.second.owner; });
    pruneAt_ = std::max(kFirstPrune, 2 * saved_.size());
  }
  auto key = std::make_pair(&owner, slot);
  auto found = saved_.find(key);
  // A saved value whose owner is gone belongs to an object that lived at the same address.
  if (found == saved_.end() || !found->second.owner) {
    found = saved_.insert_or_assign(key, SavedValue{Ref<Object>(owner), current}).first;
  }
  return found->second.value;
}

void Animator::Restore(Object& owner, Slot slot, const glm::vec4& value) {
  if (auto* renderer = dynamic_cast<Component*>(&owner)) {
    if (glm::vec4* color = ColorOf(*renderer)) {
      *color = value;
    }
    return;
  }
  auto* object = dynamic_cast<GameObject*>(&owner);
  if (object == nullptr) {
    return;
  }
  Transform& transform = object->transform();
  switch (slot) {
    case Slot::Position:
      transform.localPosition = glm::vec3(value);
      return;
    case Slot::Rotation:
      transform.localRotation = ToQuat(value);
      return;
    case Slot::Scale:
      transform.localScale = glm::vec3(value);
      return;
    case Slot::Color:
      return;
  }
}

}  // namespace liftload
