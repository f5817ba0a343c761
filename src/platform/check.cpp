/*
 * Reports a failed check on stderr and flushes it before abort ends the process.
 */
#include "platform/check.h"

#include <cstdio>
#include <cstdlib>

namespace liftload {

void CheckFailure::Stop(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s: %s\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace liftload
