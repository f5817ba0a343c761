#pragma once

#include <cstddef>
#include <vector>

namespace liftload {

// A list that is refilled every frame without giving back what it holds: Clear keeps the items
// (and the room of their strings) for the next frame to write over, so a frame like the last one
// allocates nothing. Add hands out the next item as the last frame left it; the caller sets every
// field.
template <class T>
class FrameList {
 public:
  void Clear() { size_ = 0; }
  T& Add() {
    if (size_ == items_.size()) {
      items_.emplace_back();
    }
    return items_[size_++];
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }
  const T& back() const { return items_[size_ - 1]; }

 private:
  std::vector<T> items_;
  std::size_t size_ = 0;
};

}  // namespace liftload
