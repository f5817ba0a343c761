#pragma once

namespace liftload {

class AnimatorController;
class Camera;

// The main camera's moves for the collection's reveal: "door1".."door6" swing it from the
// building's overview down to eye level in the aisle, facing that elevator's door; "leaveDoor"
// takes it from there back to the overview. One layer, "Reveal", resting in a state without
// tracks, so that it leaves the camera alone until a reveal starts.
class RevealCamera {
 public:
  static constexpr float MOVE_SECONDS = 1.3f;   // within the reveal's 1.5 s wait
  static constexpr float LEAVE_SECONDS = 1.0f;  // within the return's 1.1 s wait

  // Adds the layer to a controller (the camera's own, when it has one for other moves).
  static void AddLayer(AnimatorController& controller);
  // Gives the camera an animator with only this layer, switched off between moves, unless it
  // has an animator already.
  static void Attach(Camera& camera);
};

}  // namespace liftload
