/*
 * Checks that every %1 is replaced in one pass, so a %1 in the inserted value stays.
 */
#include "platform/placeholder.h"

#include <gtest/gtest.h>

namespace liftload {
namespace {

TEST(PlaceholderTest, EveryPlaceholderIsReplaced) {
  EXPECT_EQ(Placeholder::Replace("%1 and %1", "7"), "7 and 7");
  EXPECT_EQ(Placeholder::Replace("%1", "%1%1"), "%1%1");
  EXPECT_EQ(Placeholder::Replace("none", "7"), "none");
}

}  // namespace
}  // namespace liftload
