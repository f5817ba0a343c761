#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation_clip.h"

namespace liftload {

// A named state of a layer, playing one clip while the layer is in it.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
};

// Leaves `from` for `to` when `trigger` is set, or, with an empty trigger, when from's clip has
// played to its end (a door that opened goes on to stand open). `from` may be
// AnimatorController::kAnyState: such a transition is taken from whatever state the layer is
// in, the target state included, which starts its clip again.
struct AnimatorTransition {
  std::string from;
  std::string trigger;
  std::string to;
};

// One state machine: always in exactly one of its states, the first one when it starts. Layers
// of one animator run side by side, each in a state of its own (a building's walls fade while
// its six doors open and close independently).
struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // tried in this order, any-state ones first
};

// The description of an animator's state machines, built in code, e.g.
//
//   AnimatorController()
//       .State("Idle", AnimationClip("idle"))
//       .State("Lower", LowerClip())
//       .State("Upper", UpperClip())
//       .FromAnyState("lower", "Lower")
//       .FromAnyState("upper", "Upper")
//       .Layer("Door3")
//       .State("Closed", ClosedClip())
//       .State("Opening", OpeningClip())
//       .State("Open", OpenClip())
//       .Transition("Closed", "door3open", "Opening")
//       .WhenFinished("Opening", "Open");
//
// Calls before the first Layer build a layer named "Base". Validate names the first fault.
class AnimatorController {
 public:
  static constexpr std::string_view kAnyState = "Any State";

  // Starts a new layer; the calls after it build that layer.
  AnimatorController& Layer(std::string name);
  // The first state of a layer is the one it starts in.
  AnimatorController& State(std::string name, AnimationClip clip);
  AnimatorController& Transition(std::string from, std::string trigger, std::string to);
  AnimatorController& FromAnyState(std::string trigger, std::string to);
  AnimatorController& WhenFinished(std::string from, std::string to);

  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  // Index of the named state in the layer, or -1.
  static int FindState(const AnimatorLayer& layer, std::string_view name);
  // Throws std::invalid_argument for a layer without states, two states of one name in a
  // layer, or a transition from or to a state the layer does not have.
  void Validate() const;

 private:
  AnimatorLayer& CurrentLayer();

  std::vector<AnimatorLayer> layers_;
};

}  // namespace liftload
