#pragma once

#include "platform/coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>

namespace liftload {

class SequenceScheduler;

// A timed procedure written as a C++20 coroutine: steps separated by waits.
//
//   Sequence StageController::StartStage(int stage) {
//     co_await Wait(1.5f);
//     if (!self) co_return;  // re-check every Ref after each wait
//     ...
//   }
//
// A sequence does nothing until it is started on the scheduler (StartSequence), which runs it
// at once up to its first wait. It can also be awaited from another sequence, which runs it
// inline and continues when it ends. Rules that keep GCC 12 out of trouble: parameters by
// value, never by reference; no capturing lambda as a coroutine; one co_await per statement,
// never inside a braced initialiser, a ternary or a structured binding.
class Sequence {
 public:
  // What a suspended sequence waits for; written by the awaiters, read by the scheduler.
  struct Wake {
    enum class Kind { Time, Frame, Condition };
    Kind kind = Kind::Frame;
    double time = 0.0;       // engine time at which a Time wait ends
    std::int64_t since = 0;  // frame in which it suspended; it never resumes in that frame
    std::function<bool()> condition;
  };

  // Shared by a started sequence and every sequence it awaits inline.
  struct Context {
    SequenceScheduler* scheduler = nullptr;
    std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine
    Wake wake;
  };

  struct promise_type {
    Context* context = nullptr;
    std::coroutine_handle<> continuation;  // the sequence that awaits this one inline
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Release(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  // Gives up ownership of the coroutine frame (the scheduler takes it over).
  Handle Detach();

  // Awaiting a sequence runs it inline within the awaiting one.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const;

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  void Release();

  Handle handle_;
};

// co_await Wait(seconds): resumes at the first frame whose engine time has reached the start
// time plus seconds; never in the frame it started waiting (Wait(0) is the next frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle awaiting) const;
  void await_resume() const noexcept {}
};

// co_await WaitUntil(condition): checked once per frame from the next frame on.
struct WaitCondition {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle awaiting);
  void await_resume() const noexcept {}
};

// co_await WaitFrame(): resumes in the next frame.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle awaiting) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds Wait(float seconds) {
  return WaitSeconds{seconds};
}
inline WaitCondition WaitUntil(std::function<bool()> condition) {
  return WaitCondition{std::move(condition)};
}
inline WaitNextFrame WaitFrame() {
  return WaitNextFrame{};
}

}  // namespace liftload
