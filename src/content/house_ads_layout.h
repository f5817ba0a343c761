#pragma once

namespace liftload {

class HouseAdNetwork;
class Scene;

// The game's own ad network in the scene: its overlay canvas over every panel, and what its ads
// say, in the player's language. They advertise the game itself: a tip of play, the collection
// of characters, and the next stage the player has not cleared.
class HouseAdsLayout {
 public:
  static constexpr float LOAD_SECONDS = 1.5f;  // game time from a request to a loaded ad

  // failLoads: every load fails (nothing is ever shown).
  static HouseAdNetwork& Build(Scene& scene, bool failLoads);
};

}  // namespace liftload
