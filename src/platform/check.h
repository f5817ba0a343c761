#pragma once

// LIFTLOAD_CHECK(condition, "what to fix"): for what the scene always builds (a panel, a child
// found by name, a component the content adds). In a debug build a false condition stops the
// game at once, naming the file, the line and what to fix; in a release build (NDEBUG) the
// condition is not even evaluated. Where an absent object is a real state of the game (a
// character that was destroyed), test for it instead.
#ifdef NDEBUG
#define LIFTLOAD_CHECK(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define LIFTLOAD_CHECK(condition, message) \
  ((condition) ? static_cast<void>(0)      \
               : ::liftload::CheckFailure::Stop(#condition, message, __FILE__, __LINE__))
#endif

namespace liftload {

class CheckFailure {
 public:
  // Prints "file:line: check failed: condition: message" to stderr and aborts.
  [[noreturn]] static void Stop(const char* condition, const char* message, const char* file,
                                int line);
};

}  // namespace liftload
