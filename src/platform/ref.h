#pragma once

#include <memory>
#include <type_traits>

#include "platform/object.h"

namespace liftload {

// A weak reference to a scene object or component. It reads as none from the moment its target
// is destroyed, so game code can hold it across frames and waits without dangling.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT: a none reference reads naturally as nullptr
  Ref(T* target) { Reset(target); }   // NOLINT: taking a live object is the common case
  Ref(T& target) { Reset(&target); }  // NOLINT

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT: derived to base, like plain pointers
    Reset(other.get());
  }

  T* get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void Reset(T* target = nullptr) {
    if (target != nullptr && target->IsAlive()) {
      target_ = target;
      life_ = target->LifeToken();
    } else {
      target_ = nullptr;
      life_.reset();
    }
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const bool> life_;
};

// Casts a reference down the class tree; none when the target is not of that kind.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace liftload
