#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace liftload {

// A list of handlers called in the order they were added, such as a button's onClick. The
// scene set-up binds the game's OnClick... methods with AddListener.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener. A listener may add or remove listeners (or destroy the object that
  // owns this event: the list is copied first); the change applies from the next call.
  void Invoke(Args... args) const {
    std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) {
      listener(args...);
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace liftload
