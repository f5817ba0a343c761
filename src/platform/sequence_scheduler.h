#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ref.h"
#include "platform/sequence.h"

namespace liftload {

class Component;
class GameObject;
class Scene;
class SequenceScheduler;

// A started sequence as its starter sees it. Copies share the same sequence; a handle that was
// never given one is simply not running.
class SequenceHandle {
 public:
  SequenceHandle() = default;

  // Ends the sequence: it never resumes. Safe from inside the sequence itself (it runs on to
  // its next wait and stops there) and on a sequence that has already ended.
  void Stop();
  bool IsRunning() const;

 private:
  friend class SequenceScheduler;
  struct Entry;
  explicit SequenceHandle(std::weak_ptr<Entry> entry) : entry_(std::move(entry)) {}

  std::weak_ptr<Entry> entry_;
};

// Runs the started sequences of a scene. Each is hosted by a component and stops for good
// when that component is destroyed or its object stops being active in the hierarchy. Due
// sequences resume once per frame, in the order they were started.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(Scene& scene);
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Runs the sequence at once up to its first wait; one without waits ends inside this call.
  // A host whose object is not active in the hierarchy cannot start one (it never runs).
  SequenceHandle Start(Component& host, Sequence sequence);
  void StopAll(Component& host);

  // Called first thing in a frame: waits that begin during the frame count from here.
  void BeginFrame(double now, std::int64_t frame);
  // Resumes every sequence that was waiting before this call and is due now; never one that
  // began its wait in this same frame.
  void Tick();

  double now() const { return now_; }
  std::int64_t frame() const { return frame_; }
  int runningCount() const;

 private:
  using Entry = SequenceHandle::Entry;
  friend class SequenceHandle;

  void ResumeDue();
  void Resume(Entry& entry);
  void Finish(Entry& entry);
  void Stop(Entry& entry);
  bool IsDue(const Entry& entry) const;
  void OnDeactivated(GameObject& object);
  void Compact();

  std::vector<std::shared_ptr<Entry>> entries_;  // in start order
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  double now_ = 0.0;
  std::int64_t frame_ = 0;
  int ticking_ = 0;
};

// A sequence with everything the scheduler needs to run and stop it.
struct SequenceHandle::Entry {
  Ref<Component> host;
  Sequence root;
  Sequence::Context context;
  bool running = false;  // inside a resume: its frame must not be freed now
  bool stopped = false;
  bool finished = false;

  bool Alive() const { return !stopped && !finished; }
};

// Starts a sequence on the current engine's scheduler.
SequenceHandle StartSequence(Component& host, Sequence sequence);
void StopAllSequences(Component& host);

}  // namespace liftload
