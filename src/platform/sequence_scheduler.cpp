/*
 * Drives coroutines frame by frame on behalf of host components. Start moves a sequence into a
 * shared Entry and runs it to its first wait, which writes what it waits for and where to resume
 * into the entry's context; a later Tick reads that to decide whether to resume. BeginFrame has to
 * set the time and frame number before Tick, because due checks and new waits both use them. Ended
 * entries free their coroutine at once unless it is executing, and leave the list when Tick
 * compacts it.
 */
#include "platform/sequence_scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace liftload {

namespace {

// Frame times are sums of float steps; a wait of 1.5 s at 1/60 s steps must end on frame 90,
// not 91 because the sum came out a hair short.
constexpr double kTimeSlack = 1e-4;

// An object counts as under itself, so deactivating the host's own object stops the sequence too.
bool IsUnder(const GameObject& object, const GameObject& ancestor) {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o == &ancestor) {
      return true;
    }
  }
  return false;
}

}  // namespace

void SequenceHandle::Stop() {
  if (std::shared_ptr<Entry> entry = entry_.lock()) {
    entry->context.scheduler->Stop(*entry);
  }
}

bool SequenceHandle::IsRunning() const {
  std::shared_ptr<Entry> entry = entry_.lock();
  return entry != nullptr && entry->Alive() && entry->host;
}

SequenceScheduler::SequenceScheduler(Scene& scene) {
  std::weak_ptr<bool> alive = alive_;
  scene.AddDeactivateListener([this, alive](GameObject& object) {
    if (!alive.expired()) {
      OnDeactivated(object);
    }
  });
}

SequenceScheduler::~SequenceScheduler() {
  // The scene's listener captures this and may outlive the scheduler; expiring its weak flag first
  // turns later calls into no-ops, including ones raised while the frames below are freed.
  alive_.reset();
  for (auto& entry : entries_) {
    entry->stopped = true;
    entry->root = Sequence();
  }
}

SequenceHandle SequenceScheduler::Start(Component& host, Sequence sequence) {
  // As on a phone engine: a disabled component may start one, an inactive object may not.
  if (!sequence.valid() || sequence.done() || !host.IsAlive() ||
      !host.gameObject().activeInHierarchy()) {
    return {};
  }
  auto entry = std::make_shared<Entry>();
  entry->host = Ref<Component>(host);
  entry->context.scheduler = this;
  entry->root = std::move(sequence);
  // The context must be linked before the first resume, or the first wait would find none and
  // record nothing. The entry is on the heap, so this pointer stays good when entries_
  // reallocates.
  entry->root.handle().promise().context = &entry->context;
  entry->context.resumePoint = entry->root.handle();
  entries_.push_back(entry);
  Resume(*entry);  // `entry` keeps it alive even if a nested Tick compacts the list
  return SequenceHandle(entry);
}

void SequenceScheduler::StopAll(Component& host) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.host.get() == &host) {
      Stop(entry);
    }
  }
}

void SequenceScheduler::BeginFrame(double now, std::int64_t frame) {
  now_ = now;
  frame_ = frame;
}

void SequenceScheduler::Tick() {
  // Counted, not flagged, and undone on the way out even when a sequence throws.
  struct TickScope {
    explicit TickScope(int& depth) : depth(depth) { ++depth; }
    ~TickScope() { --depth; }
    int& depth;
  };
  {
    TickScope scope(ticking_);
    ResumeDue();
  }
  Compact();
}

void SequenceScheduler::ResumeDue() {
  // Sequences started during this pass have already run up to their first wait.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy: the list may grow (and move) while the sequence runs.
    std::shared_ptr<Entry> entry = entries_[i];
    if (!entry->Alive()) {
      continue;
    }
    if (!entry->host || !entry->host->gameObject().activeInHierarchy()) {
      Stop(*entry);
      continue;
    }
    if (IsDue(*entry)) {
      Resume(*entry);
    }
  }
}

int SequenceScheduler::runningCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const auto& e) { return e->Alive() && e->host; }));
}

bool SequenceScheduler::IsDue(const Entry& entry) const {
  const Sequence::Wake& wake = entry.context.wake;
  if (frame_ <= wake.since) {
    return false;
  }
  switch (wake.kind) {
    case Sequence::Wake::Kind::Time:
      // For a 1.5 s wait begun at 10.0, wake.time is 11.5; a clock of 11.49995 plus the slack
      // gives 11.50005, so it is due.
      return now_ + kTimeSlack >= wake.time;
    case Sequence::Wake::Kind::Frame:
      return true;
    case Sequence::Wake::Kind::Condition:
      return !wake.condition || wake.condition();
  }
  return false;
}

void SequenceScheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.context.resumePoint.resume();
  entry.running = false;
  if (entry.root.done()) {
    // Copied out first, since Finish destroys the promise that holds it; rethrowing last leaves
    // the entry already marked finished.
    std::exception_ptr error = entry.root.handle().promise().error;
    Finish(entry);
    if (error) {
      std::rethrow_exception(error);
    }
  } else if (entry.stopped) {
    entry.root = Sequence();
  }
}

void SequenceScheduler::Finish(Entry& entry) {
  entry.finished = true;
  entry.root = Sequence();
  entry.context.wake.condition = nullptr;
}

void SequenceScheduler::Stop(Entry& entry) {
  if (!entry.Alive()) {
    return;
  }
  entry.stopped = true;
  entry.context.wake.condition = nullptr;
  // A coroutine cannot be destroyed while it executes; Resume frees it once control returns at the
  // next wait.
  if (!entry.running) {
    entry.root = Sequence();
  }
}

void SequenceScheduler::OnDeactivated(GameObject& object) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (!entry.Alive()) {
      continue;
    }
    Component* host = entry.host.get();
    // A host that reads as none has no parent chain left to test, so its sequence is stopped
    // whichever object changed.
    if (host == nullptr || IsUnder(host->gameObject(), object)) {
      Stop(entry);
    }
  }
}

void SequenceScheduler::Compact() {
  // A Tick called from inside a sequence that another Tick resumed gets here with the depth back
  // at 1 and returns, because the outer pass still indexes entries_ up to its saved count.
  if (ticking_ > 0) {
    return;
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const auto& e) { return !e->Alive() && !e->running; }),
                 entries_.end());
}

SequenceHandle StartSequence(Component& host, Sequence sequence) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    return {};
  }
  return engine->sequences().Start(host, std::move(sequence));
}

void StopAllSequences(Component& host) {
  if (Engine* engine = Engine::Current()) {
    engine->sequences().StopAll(host);
  }
}

}  // namespace liftload
