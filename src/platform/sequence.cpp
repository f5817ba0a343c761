#include "platform/sequence.h"

#include "platform/sequence_scheduler.h"

namespace liftload {

namespace {

// Records what the innermost sequence waits for, for its scheduler to check every frame.
void Suspend(Sequence::Handle awaiting, Sequence::Wake wake) {
  Sequence::Context* context = awaiting.promise().context;
  if (context == nullptr) {
    // Never started on a scheduler: nobody will resume it, which is what it asked for.
    return;
  }
  wake.since = context->scheduler->frame();
  context->resumePoint = awaiting;
  context->wake = std::move(wake);
}

}  // namespace

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  // Back to the sequence that awaited this one, if any; a started sequence just stops here and
  // its scheduler frees it.
  std::coroutine_handle<> next = self.promise().continuation;
  return next ? next : std::noop_coroutine();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Sequence::Handle Sequence::Detach() {
  Handle handle = handle_;
  handle_ = nullptr;
  return handle;
}

void Sequence::Release() {
  if (handle_) {
    handle_.destroy();
    handle_ = nullptr;
  }
}

std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.context = awaiting.promise().context;
  child.continuation = awaiting;
  return handle_;
}

void Sequence::await_resume() const {
  if (handle_ && handle_.promise().error) {
    std::rethrow_exception(handle_.promise().error);
  }
}

void WaitSeconds::await_suspend(Sequence::Handle awaiting) const {
  Sequence::Context* context = awaiting.promise().context;
  double now = context != nullptr ? context->scheduler->now() : 0.0;
  Sequence::Wake wake;
  wake.kind = Sequence::Wake::Kind::Time;
  wake.time = now + static_cast<double>(seconds);
  Suspend(awaiting, std::move(wake));
}

void WaitCondition::await_suspend(Sequence::Handle awaiting) {
  Sequence::Wake wake;
  wake.kind = Sequence::Wake::Kind::Condition;
  wake.condition = std::move(condition);
  Suspend(awaiting, std::move(wake));
}

void WaitNextFrame::await_suspend(Sequence::Handle awaiting) const {
  Suspend(awaiting, Sequence::Wake{});
}

}  // namespace liftload
