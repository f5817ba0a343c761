#include "backends/gl/ui_changes.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace liftload {

std::uint64_t UiChanges::Hash(std::uint64_t hash, const void* data, std::size_t size) {
  constexpr std::uint64_t PRIME = 1099511628211ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + i, sizeof(word));
    hash = (hash ^ word) * PRIME;
    hash ^= hash >> 29;
  }
  for (; i < size; ++i) {
    hash = (hash ^ bytes[i]) * PRIME;
  }
  return hash;
}

void UiChanges::EndFrame(FrameDamage& damage) {
  MarkChanges(damage);
  lastMarks_.swap(marks_);
}

void UiChanges::MarkChanges(FrameDamage& damage) const {
  // The steady case first: the same quads in the same order, so nothing changed.
  if (std::equal(marks_.begin(), marks_.end(), lastMarks_.begin(), lastMarks_.end(),
                 [](const QuadMark& a, const QuadMark& b) { return a.hash == b.hash; })) {
    return;
  }
  // Quads drawn in both frames, matched by everything they are drawn with; the rest changed.
  auto matched = [](const std::vector<QuadMark>& in, const std::vector<QuadMark>& against) {
    std::unordered_map<std::uint64_t, int> counts;
    for (const QuadMark& mark : against) {
      ++counts[mark.hash];
    }
    std::vector<bool> found(in.size(), false);
    for (std::size_t i = 0; i < in.size(); ++i) {
      auto it = counts.find(in[i].hash);
      if (it != counts.end() && it->second > 0) {
        --it->second;
        found[i] = true;
      }
    }
    return found;
  };
  std::vector<bool> keptNow = matched(marks_, lastMarks_);
  std::vector<bool> keptLast = matched(lastMarks_, marks_);
  std::vector<std::uint64_t> orderNow;
  std::vector<std::uint64_t> orderLast;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    if (keptNow[i]) {
      orderNow.push_back(marks_[i].hash);
    } else {
      damage.Add(marks_[i].bounds);
    }
  }
  for (std::size_t i = 0; i < lastMarks_.size(); ++i) {
    if (keptLast[i]) {
      orderLast.push_back(lastMarks_[i].hash);
    } else {
      damage.Add(lastMarks_[i].bounds);
    }
  }
  // Quads that are all still there but drawn in another order may now cover each other the
  // other way round: rare enough to draw all of them again.
  if (orderNow != orderLast) {
    for (const QuadMark& mark : marks_) {
      damage.Add(mark.bounds);
    }
  }
}

}  // namespace liftload
