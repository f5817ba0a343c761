/*
 * Builds the layers, states and transitions of an animation state machine by chained calls, then
 * checks that they fit together. States and transitions go to the layer opened last, so the order
 * of calls matters. Transitions name their states and are not checked when added, so they may
 * refer to states added later; Validate tests the names, and Animator::SetController runs it
 * before taking a controller.
 */
#include "platform/animator_controller.h"

#include <stdexcept>

namespace liftload {

AnimatorController& AnimatorController::Layer(std::string name) {
  layers_.push_back(AnimatorLayer{std::move(name), {}, {}});
  return *this;
}

AnimatorController& AnimatorController::State(std::string name, AnimationClip clip) {
  CurrentLayer().states.push_back(
      AnimatorState{std::move(name), std::make_shared<const AnimationClip>(std::move(clip))});
  return *this;
}

AnimatorController& AnimatorController::Transition(std::string from, std::string trigger,
                                                   std::string to) {
  CurrentLayer().transitions.push_back(
      AnimatorTransition{std::move(from), std::move(trigger), std::move(to)});
  return *this;
}

AnimatorController& AnimatorController::FromAnyState(std::string trigger, std::string to) {
  return Transition(std::string(kAnyState), std::move(trigger), std::move(to));
}

AnimatorController& AnimatorController::WhenFinished(std::string from, std::string to) {
  // The empty trigger is what marks this kind: Animator::FinishedTransition picks only transitions
  // without one, and TriggeredTransition passes over them.
  return Transition(std::move(from), {}, std::move(to));
}

int AnimatorController::FindState(const AnimatorLayer& layer, std::string_view name) {
  for (size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Throws at the first fault found. A controller without layers passes.
void AnimatorController::Validate() const {
  for (const AnimatorLayer& layer : layers_) {
    std::string where = "animator layer \"" + layer.name + "\": ";
    if (layer.states.empty()) {
      throw std::invalid_argument(where + "no states");
    }
    for (size_t i = 0; i < layer.states.size(); ++i) {
      // FindState returns the first match, so if states 0 and 2 share a name, the lookup for 2
      // gives 0 and exposes the duplicate.
      if (FindState(layer, layer.states[i].name) != static_cast<int>(i)) {
        throw std::invalid_argument(where + "two states named \"" + layer.states[i].name + "\"");
      }
    }
    for (const AnimatorTransition& transition : layer.transitions) {
      bool fromAny = transition.from == kAnyState;
      // A transition without a trigger is looked up by the name of the state that ended, so it
      // needs a particular state to start from.
      if (fromAny && transition.trigger.empty()) {
        throw std::invalid_argument(where + "a transition from any state needs a trigger");
      }
      if (!fromAny && FindState(layer, transition.from) < 0) {
        throw std::invalid_argument(where + "no state \"" + transition.from + "\"");
      }
      if (FindState(layer, transition.to) < 0) {
        throw std::invalid_argument(where + "no state \"" + transition.to + "\"");
      }
    }
  }
}

AnimatorLayer& AnimatorController::CurrentLayer() {
  // States or transitions added before any Layer call land in a layer named "Base". The returned
  // reference points into the vector, so use it before another layer is added.
  if (layers_.empty()) {
    Layer("Base");
  }
  return layers_.back();
}

}  // namespace liftload
