/*
 * Checks that a failed LIFTLOAD_CHECK ends a debug build with a message, and that a release build
 * skips the condition.
 */
#include "platform/check.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/ref.h"

namespace liftload {
namespace {

#ifndef NDEBUG
TEST(CheckDeathTest, AFailedCheckStopsNamingWhereAndWhatToFix) {
  Ref<GameObject> missing;
  EXPECT_DEATH(LIFTLOAD_CHECK(missing, "the layout builds the panel"),
               "check_test\\.cpp:[0-9]+: check failed: missing: the layout builds the panel");
}
#endif

TEST(CheckTest, AHoldingCheckGoesOn) {
  int evaluations = 0;
  // The condition has a side effect, so the count tells whether it ran.
  LIFTLOAD_CHECK(++evaluations > 0, "never fails");
#ifdef NDEBUG
  EXPECT_EQ(evaluations, 0) << "a release build does not evaluate the condition";
#else
  EXPECT_EQ(evaluations, 1);
#endif
}

}  // namespace
}  // namespace liftload
