/*
 * Update runs once a frame: it first counts how long the view and each object have stayed the
 * same, then drops, keeps or rebuilds the member list, and last marks the items whose look matches
 * a member's. The counts in tracks_ outlive a dropped layer, so a new one can be built in the same
 * frame from what is still settled.
 */
#include "backends/gl/settled_layer.h"

namespace liftload {

SettledLayer::Plan SettledLayer::Update(const ViewKey& view, const std::vector<LitItem>& items,
                                        std::vector<bool>& inLayer) {
  // Must come first: the checks below and Build read this frame's tracks_ and frame_.
  Observe(view, items);
  changed_.clear();
  patched_ = false;
  // A layer of the same view that no longer holds differs from the next one only where its
  // members changed: the next one can be drawn over it there.
  bool patchable = hasLayer_ && view == layerView_;
  std::unordered_map<ItemId, Look> earlier;
  if (hasLayer_ && !LayerStillHolds(view)) {
    // Saved before Drop clears them, so that NoteChanges can compare the old looks with the new.
    earlier = std::move(members_);
    Drop();
  }
  Plan plan = Plan::Direct;
  if (hasLayer_) {
    // A layer built in frame 100 is due from frame 130, but is rebuilt only if something settled
    // is still outside it.
    bool refreshDue = frame_ - builtFrame_ >= static_cast<std::uint64_t>(REFRESH_FRAMES);
    plan = refreshDue && SettledOutsideLayer() ? Plan::Rebuild : Plan::Reuse;
  } else if (viewStillFrames_ >= SETTLE_FRAMES && SettledOutsideLayer()) {
    // After a drop members_ is empty, so one settled object is enough; the member that changed has
    // a count of 0 and stays out.
    plan = Plan::Rebuild;
  }
  if (plan == Plan::Rebuild) {
    std::unordered_map<ItemId, Look> before = hasLayer_ ? std::move(members_) : std::move(earlier);
    Build(view);
    if (patchable) {
      NoteChanges(before);
    }
  }
  inLayer.assign(items.size(), false);
  if (plan == Plan::Direct) {
    return plan;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!Joins(items[i])) {
      continue;
    }
    auto member = members_.find(items[i].id);
    // Two items may share an id; one whose look differs from the member's is drawn live.
    inLayer[i] = member != members_.end() && member->second == LookOf(items[i]);
  }
  return plan;
}

void SettledLayer::NoteChanges(const std::unordered_map<ItemId, Look>& before) {
  patched_ = true;
  for (const auto& [owner, look] : members_) {
    auto was = before.find(owner);
    if (was == before.end() || !(was->second == look)) {
      changed_.push_back(owner);
    }
  }
  // The first pass found those that joined or changed; this one adds only those that left, so no
  // owner is listed twice.
  for (const auto& [owner, look] : before) {
    auto now = members_.find(owner);
    if (now == members_.end()) {
      changed_.push_back(owner);
    }
  }
}

void SettledLayer::Drop() {
  hasLayer_ = false;
  members_.clear();
}

void SettledLayer::Observe(const ViewKey& view, const std::vector<LitItem>& items) {
  ++frame_;
  if (view == view_) {
    ++viewStillFrames_;
  } else {
    view_ = view;
    viewStillFrames_ = 0;
  }
  for (const LitItem& item : items) {
    if (!Joins(item)) {
      continue;
    }
    Look look = LookOf(item);
    auto [it, added] = tracks_.try_emplace(item.id);
    Track& track = it->second;
    // The first sighting counts 0, so an object first seen in frame 1 and unchanged since reaches
    // SETTLE_FRAMES (3) in frame 4. A second item with the same id in one frame passes both
    // branches and changes nothing.
    if (!added && track.seenFrame + 1 == frame_ && track.look == look) {
      ++track.stillFrames;
    } else if (track.seenFrame != frame_) {
      track.look = look;
      track.stillFrames = 0;
    }
    track.seenFrame = frame_;
  }
  // An object missing for one frame loses its count, and LayerStillHolds then finds its member
  // gone.
  std::erase_if(tracks_, [this](const auto& entry) { return entry.second.seenFrame != frame_; });
}

bool SettledLayer::LayerStillHolds(const ViewKey& view) const {
  if (view != layerView_) {
    return false;
  }
  for (const auto& [owner, look] : members_) {
    auto track = tracks_.find(owner);
    if (track == tracks_.end() || !(track->second.look == look)) {
      return false;
    }
  }
  return true;
}

bool SettledLayer::SettledOutsideLayer() const {
  for (const auto& [owner, track] : tracks_) {
    if (Settled(track) && !members_.contains(owner)) {
      return true;
    }
  }
  return false;
}

void SettledLayer::Build(const ViewKey& view) {
  members_.clear();
  for (const auto& [owner, track] : tracks_) {
    if (Settled(track)) {
      members_.emplace(owner, track.look);
    }
  }
  hasLayer_ = true;
  layerView_ = view;
  builtFrame_ = frame_;
}

}  // namespace liftload
