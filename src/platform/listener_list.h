#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace liftload {

// Listeners of one kind of event, called in the order they were added. A listener may add or
// remove listeners, itself included, while the list calls them: a removed one is not called
// again and is let go of by Sweep; an added one is called from the listener after the current
// one on, as the list then stands.
template <class Event>
class ListenerList {
 public:
  using Listener = std::function<void(const Event&)>;

  // Returns an id for Remove.
  int Add(Listener listener) {
    const int id = nextId_++;
    entries_.push_back({id, std::make_shared<const Listener>(std::move(listener))});
    return id;
  }
  void Remove(int id) {
    for (Entry& entry : entries_) {
      if (entry.id == id) {
        entry.listener.reset();
      }
    }
  }
  void Dispatch(const Event& event) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      // A shared copy keeps the listener alive while it runs, whatever it removes.
      if (std::shared_ptr<const Listener> listener = entries_[i].listener) {
        (*listener)(event);
      }
    }
  }
  // Lets go of the removed listeners; call it where no dispatch is running.
  void Sweep() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.listener; });
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<const Listener> listener;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace liftload
