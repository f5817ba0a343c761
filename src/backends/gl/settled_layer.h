#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backends/gl/mesh_batcher.h"

namespace liftload {

// Decides which opaque objects of a frame can come from a picture kept from an earlier frame.
//
// Most of what the camera sees stands still for seconds: the building, the stage set, the
// elevators, the people waiting to be picked up. A software rasteriser pays for every one of
// their pixels each frame, so the renderer draws the still ones once into a layer (colour and
// depth) and copies it back each frame, drawing only what moves on top. An object joins once it
// has looked the same (mesh, place, colour, shadow) for SETTLE_FRAMES frames under an unchanged
// view; a member that changes or disappears, or any change of the view, drops the layer, and it is
// drawn again from what is still settled. Objects that settle while a layer is in use join it
// at most every REFRESH_FRAMES frames, so that a restless object costs at most one redraw that
// often. See-through objects never join: they are blended over whatever is behind them.
class SettledLayer {
 public:
  static constexpr int SETTLE_FRAMES = 3;
  static constexpr int REFRESH_FRAMES = 30;

  enum class Plan {
    Direct,   // no layer: draw everything
    Rebuild,  // draw the members into the layer, copy it back, draw the rest
    Reuse,    // copy the layer back, draw the rest
  };

  // Everything besides the objects that makes up the picture: camera, light, background and
  // drawable size, as numbers; any change of one of them drops the layer.
  using ViewKey = std::vector<float>;

  // Once a frame, with the frame's items. With Rebuild or Reuse, inLayer[i] tells whether item i
  // is drawn in the layer (and not again on top).
  Plan Update(const ViewKey& view, const std::vector<LitItem>& items, std::vector<bool>& inLayer);
  // Forgets the layer (the drawable changed, or the layer could not be used).
  void Drop();

  bool hasLayer() const { return hasLayer_; }
  // After a Rebuild: whether the new layer differs from the last one (of the same view) only
  // where the objects of changedOwners() are, in their looks before and after; those joined,
  // left or changed. Otherwise the new layer is all new.
  bool patched() const { return patched_; }
  const std::vector<ItemId>& changedOwners() const { return changed_; }
  int members() const { return static_cast<int>(members_.size()); }

 private:
  struct Look {
    const Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    bool castsShadow = false;
    bool operator==(const Look& other) const {
      return mesh == other.mesh && model == other.model && color == other.color &&
             castsShadow == other.castsShadow;
    }
  };
  struct Track {
    Look look;
    int stillFrames = 0;
    std::uint64_t seenFrame = 0;
  };

  static Look LookOf(const LitItem& item) {
    return {item.mesh.get(), item.model, item.tint, item.castsShadowBlob};
  }
  static bool Joins(const LitItem& item) { return item.id != 0 && item.mesh && !item.seeThrough; }
  void Observe(const ViewKey& view, const std::vector<LitItem>& items);
  bool LayerStillHolds(const ViewKey& view) const;
  bool SettledOutsideLayer() const;
  bool Settled(const Track& track) const { return track.stillFrames >= SETTLE_FRAMES; }
  void Build(const ViewKey& view);
  void NoteChanges(const std::unordered_map<ItemId, Look>& before);

  std::uint64_t frame_ = 0;
  ViewKey view_;
  int viewStillFrames_ = 0;
  std::unordered_map<ItemId, Track> tracks_;

  bool hasLayer_ = false;
  ViewKey layerView_;
  std::uint64_t builtFrame_ = 0;
  std::unordered_map<ItemId, Look> members_;
  bool patched_ = false;
  std::vector<ItemId> changed_;
};

}  // namespace liftload
