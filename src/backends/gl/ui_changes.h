#pragma once

#include <cstdint>
#include <vector>

#include "backends/gl/frame_damage.h"

namespace liftload {

// What of the UI changed since the last frame, for a frame drawn again only where it changed:
// each quad of a frame is marked by a hash of everything it is drawn with, and where it lies.
// Quads found in both frames are the same; the places of the others (appeared, gone, moved,
// changed) are damage, and so is every quad when those left are drawn in another order.
class UiChanges {
 public:
  static constexpr std::uint64_t HASH_START = 14695981039346656037ull;
  // FNV-1a over 8-byte words (a quad is hashed every frame), on from an earlier hash; the bytes
  // past the last whole word count one by one.
  static std::uint64_t Hash(std::uint64_t hash, const void* data, std::size_t size);

  void BeginFrame() { marks_.clear(); }
  // A quad of this frame, in window pixels from the bottom left.
  void Mark(std::uint64_t hash, const FrameDamage::Rect& bounds) {
    marks_.push_back({hash, bounds});
  }
  // Marks in damage what differs from the last frame; this frame becomes the last.
  void EndFrame(FrameDamage& damage);

 private:
  struct QuadMark {
    std::uint64_t hash = 0;
    FrameDamage::Rect bounds{0};
  };

  void MarkChanges(FrameDamage& damage) const;

  std::vector<QuadMark> marks_;
  std::vector<QuadMark> lastMarks_;
};

}  // namespace liftload
