#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animator_controller.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace liftload {

class GameObject;

// Plays an AnimatorController's state machines on its object and the objects under it.
//
// Once per frame, after the navigation crowd and before LateUpdate, every enabled animator on
// an active object steps each of its layers in order:
//   1. A set trigger that a transition of the layer's state (or of any state) waits for moves
//      the layer into that transition's state, whose clip starts at 0 and is shown at 0 in this
//      very frame. A clip of 0.5 s therefore shows its last key exactly 0.5 s of engine time
//      after the frame that took the trigger. Each layer makes at most one such move a frame.
//   2. Otherwise the state's clip moves on by the frame's time. Events whose time is passed
//      are called, each exactly once per pass of the clip, however long the frame.
//   3. At the clip's end the layer follows the state's WhenFinished transition, carrying the
//      time left over into the next clip; else a looping clip starts again, and any other one
//      holds its last key.
//   4. The clip's tracks are written to their targets. A layer writes after the ones before it.
//
// A trigger stays set until a transition takes it (every layer that waits for it takes it in
// the same frame) or ResetTrigger / Reset clears it. A disabled animator, or one on an
// inactive object, ignores time and keeps the pose it reached; triggers set meanwhile wait and
// act in the first frame it runs again; deactivating the object does not reset it either.
// While enabled it writes its tracks every frame, so it owns the properties it animates:
// disable it to let other code move them.
//
// Event handlers run inside the step. A trigger they set is taken in the next frame; a Reset,
// a new controller or the animator's destruction ends the step at once.
//
// Set-up code adds it with its description and binds the events to game methods; the game
// then drives it by triggers:
//
//   Animator& animator = building.AddComponent<Animator>(BuildingController());
//   animator.BindEvent("ChangeTextElevator1HUD", help, &HelpAnimation::ChangeTextElevator1HUD);
//   ...
//   animator.SetTrigger("door3open");
//
// It starts stepping when it wakes with an engine running (Awake); without an engine its owner
// calls Advance.
class Animator : public Component {
 public:
  using EventHandler = std::function<void(int argument)>;

  Animator() = default;
  explicit Animator(AnimatorController controller);
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Validates the controller (throws std::invalid_argument) and puts every layer at the start
  // of its first state. Triggers already set stay set.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Back to the initial state and pose: every value the animator has written gets the value
  // it had before the animator first wrote it, every layer starts again at its first state
  // (shown from the next frame it runs in), and set triggers are cleared. Enabled stays as it is.
  void Reset();

  // Animation events naming `function` call the handler with their argument. Several handlers
  // of one name are called in the order they were bound; an event nobody bound does nothing.
  void BindEvent(std::string function, EventHandler handler);
  // Binds a game method, e.g. BindEvent("ChangeTextElevator1HUD", help,
  // &HelpAnimation::ChangeTextElevator1HUD). A destroyed receiver is no longer called.
  template <class T>
  void BindEvent(std::string function, T& receiver, void (T::*method)(int));

  size_t layerCount() const { return runs_.size(); }
  // Index of the named layer, or -1.
  int LayerIndex(std::string_view layer) const;
  // The name of the layer's current state ("" without a controller).
  std::string_view CurrentState(size_t layer = 0) const;
  bool IsInState(std::string_view state, size_t layer = 0) const {
    return CurrentState(layer) == state;
  }
  // Seconds into the current state's clip (within its length; a loop counts from its last start).
  double StateTime(size_t layer = 0) const;

  // One step of every layer by deltaTime seconds. The engine calls it once per frame; without
  // an engine, the owner calls it.
  void Advance(float deltaTime);

  void Awake() override;

 private:
  struct LayerRun {
    int state = 0;
    double time = 0.0;
    size_t nextEvent = 0;  // the first event of the clip not yet called in this pass
    bool fresh = true;     // entered since the last step: shown at 0 before time moves it on
  };
  struct SavedValue {
    Ref<Object> owner;  // the object or renderer the value belongs to
    glm::vec4 value;
  };
  enum class Slot { Position, Rotation, Scale, Color };

  void StartLayers();
  // False when an event destroyed or reset this animator or gave it a new controller.
  bool StepLayer(const AnimatorController& controller, size_t index, float deltaTime,
                 const std::vector<std::string>& offered);
  bool PlayToTime(const AnimatorLayer& layer, LayerRun& run);
  bool CallEvents(LayerRun& run, const AnimationClip& clip, double upTo);
  // Drops the whole passes of a looping clip beyond the frame's limit, events and all.
  static void SkipPasses(const AnimationClip& clip, LayerRun& run);
  bool Unchanged(int generation) const { return IsAlive() && generation == generation_; }
  const AnimatorTransition* TriggeredTransition(const AnimatorLayer& layer, const LayerRun& run,
                                                const std::vector<std::string>& offered) const;
  static const AnimatorTransition* FinishedTransition(const AnimatorLayer& layer, int state);
  static void Enter(const AnimatorLayer& layer, LayerRun& run, std::string_view state);
  void Dispatch(const AnimationEvent& event);

  void ApplyClip(const AnimationClip& clip, double time);
  void ApplyTrack(GameObject& target, AnimatedProperty property, const glm::vec4& value);
  void ApplyTreeAlpha(GameObject& object, float factor);
  GameObject* Resolve(const std::string& path);
  // The value before the animator first wrote it; `current` is saved if this is the first time.
  const glm::vec4& Save(Object& owner, Slot slot, const glm::vec4& current);
  void Restore(Object& owner, Slot slot, const glm::vec4& value);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerRun> runs_;
  std::vector<std::string> triggers_;
  std::vector<std::pair<std::string, EventHandler>> handlers_;
  std::map<std::pair<const Object*, Slot>, SavedValue> saved_;
  std::map<std::string, Ref<GameObject>, std::less<>> targets_;
  static constexpr size_t kFirstPrune = 256;
  size_t pruneAt_ = kFirstPrune;  // saved values before those of destroyed owners are dropped
  int generation_ = 0;
};

template <class T>
void Animator::BindEvent(std::string function, T& receiver, void (T::*method)(int)) {
  Ref<T> target(receiver);
  BindEvent(std::move(function), [target, method](int argument) {
    if (T* alive = target.get()) {
      (alive->*method)(argument);
    }
  });
}

}  // namespace liftload
