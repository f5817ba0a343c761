/*
 * Checks the shared random source and the named streams that can stand in for it. The source is
 * global state, so each test seeds it before drawing, and an expected value holds only while the
 * number and order of draws stay the same. A RandomStream takes over the draws while a
 * RandomStream::Use on it is in scope; when the scope ends, the source used before carries on
 * where it stopped.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace liftload {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random::Seed(42);
  std::vector<float> first;
  // Stores three draws a round, so round i is found at 3 * i, 3 * i + 1 and 3 * i + 2 below.
  for (int i = 0; i < 100; ++i) {
    first.push_back(Random::Range(-15.0f, 25.0f));
    first.push_back(static_cast<float>(Random::Range(0, 7)));
    first.push_back(Random::Value());
  }
  Random::Seed(42);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(first[3 * i], Random::Range(-15.0f, 25.0f));
    EXPECT_EQ(first[3 * i + 1], static_cast<float>(Random::Range(0, 7)));
    EXPECT_EQ(first[3 * i + 2], Random::Value());
  }
}

// The mapping is our own arithmetic on the engine's 32-bit outputs, which the C++ standard
// fixes (the 10000th output of a default mt19937 is 4123659995), so these values are the same
// with every compiler and library.
TEST(Random, MappingIsFixed) {
  std::mt19937 engine(7);
  uint32_t a = engine();
  uint32_t b = engine();
  Random::Seed(7);
  // The divisor is the largest 32-bit output, so that output maps to exactly 1. Each call uses up
  // one output, and the sum is done in double and rounded to float once at the end.
  EXPECT_EQ(Random::Value(), static_cast<float>(a / 4294967295.0));
  EXPECT_EQ(Random::Range(45.0f, 75.0f), static_cast<float>(45.0 + 30.0 * (b / 4294967295.0)));
  Random::Seed(7);
  EXPECT_EQ(Random::Value(), 0.0763082877f);
  EXPECT_EQ(Random::Range(45.0f, 75.0f), 51.8201714f);
  EXPECT_EQ(Random::Range(0, 10), 1);
  std::mt19937 reference;
  // Skips 9999 outputs, so the next one is the 10000th.
  reference.discard(9999);
  EXPECT_EQ(reference(), 4123659995u);
}

TEST(Random, FloatRangeStaysInsideAndReachesBothEnds) {
  Random::Seed(1);
  float low = 1e9f;
  float high = -1e9f;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::Range(45.0f, 75.0f);
    ASSERT_GE(v, 45.0f);
    ASSERT_LE(v, 75.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  // The last 0.01 of a span of 30 is one part in 3000, so about 67 of the 200000 draws should land
  // in it at each end.
  EXPECT_LT(low, 45.01f);
  EXPECT_GT(high, 74.99f);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  // Float bounds may come in either order, whereas a reversed int range gives its first argument.
  float swapped = Random::Range(5.0f, 2.0f);
  EXPECT_GE(swapped, 2.0f);
  EXPECT_LE(swapped, 5.0f);
}

TEST(Random, IntRangeExcludesMaxAndCoversTheRest) {
  Random::Seed(3);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 60000; ++i) {
    int v = Random::Range(0, 6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++counts[v];
  }
  // An even spread puts 10000 in each of the six counts; 1000 either way is about 11 standard
  // deviations.
  for (int c : counts) {
    EXPECT_GT(c, 9000);
    EXPECT_LT(c, 11000);
  }
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(-3, 0);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 0);
  }
}

TEST(Random, EmptyIntRangeReturnsMinAndDrawsNothing) {
  Random::Seed(9);
  float expected = Random::Value();
  Random::Seed(9);
  // Had either empty range used up an output, the Value after them would no longer match the first
  // one of the seed.
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 2), 4);
  EXPECT_EQ(Random::Value(), expected);
}

TEST(Random, WholeIntRangeWorks) {
  Random::Seed(5);
  for (int i = 0; i < 100; ++i) {
    // The width of this range is 4294967295, which overflows if it is worked out in int.
    int v = Random::Range(-2147483647 - 1, 2147483647);
    EXPECT_LT(v, 2147483647);
  }
}

// A stream in use takes every draw, leaves the shared sequence where it was, and gives the same
// draws for the same seed and name.
TEST(RandomStream, DrawsApartFromTheSharedSequence) {
  Random::Seed(9);
  const float sharedFirst = Random::Value();
  const float sharedSecond = Random::Value();

  auto streamDraws = [](uint32_t name) {
    Random::Seed(9);
    RandomStream stream(name);
    std::vector<float> draws;
    {
      RandomStream::Use use(stream);
      draws.push_back(Random::Value());
      draws.push_back(static_cast<float>(Random::Range(0, 1000)));
      draws.push_back(Random::Range(-1.0f, 1.0f));
    }
    // Drawn after the Use scope has closed, so it has to equal the first shared draw.
    draws.push_back(Random::Value());  // the shared source again, untouched by the stream
    return draws;
  };
  const std::vector<float> first = streamDraws(1);
  EXPECT_EQ(first, streamDraws(1));
  EXPECT_NE(first, streamDraws(2));
  EXPECT_EQ(first[3], sharedFirst);
  EXPECT_NE(first[0], sharedFirst);
  // The last streamDraws call reseeded and took one shared draw, so the second is next.
  EXPECT_EQ(Random::Value(), sharedSecond);
}

TEST(RandomStream, ScopesNest) {
  Random::Seed(3);
  RandomStream outer(1);
  RandomStream inner(2);
  // Same seed and name as outer, so it replays outer's draws. They match only if the inner scope
  // took nothing from outer.
  RandomStream outerCopy(1);
  float fromOuter = 0.0f;
  float afterInner = 0.0f;
  {
    RandomStream::Use useOuter(outer);
    fromOuter = Random::Value();
    {
      RandomStream::Use useInner(inner);
      Random::Value();
    }
    afterInner = Random::Value();
  }
  RandomStream::Use use(outerCopy);
  EXPECT_EQ(Random::Value(), fromOuter);
  EXPECT_EQ(Random::Value(), afterInner);
}

}  // namespace
}  // namespace liftload
