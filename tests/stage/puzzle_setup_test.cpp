/*
 * Checks how character weights are drawn, converted, rounded and dealt out to elevators. The path
 * under test runs from GetWeight through DisplayWeight into SplitCharacters, whose answers name an
 * elevator per character and whose capacities are the sums of the dealt weights. Random is one
 * shared, seeded stream, so several tests seed it, replay the expected draws by hand, seed it
 * again with the same number and run the real code. A change in the number or order of draws
 * therefore fails here even if the resulting puzzle could still be solved.
 */
#include "stage/puzzle_setup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"
#include "stage/stage_catalogue.h"

namespace liftload {
namespace {

// A negative decimals value rounds to the left of the point: -1 gives tens, 0 whole numbers, 1
// tenths. The expected value is compared for exact equality, so it has to be the very float that
// Round returns.
struct RoundCase {
  float value;
  int decimals;
  float expected;
};

class PuzzleSetupRound : public ::testing::TestWithParam<RoundCase> {};

// A tie goes to the even neighbour of the scaled value: 85 at decimals -1 scales to 8.5, which
// becomes 8 and then 80, while 95 scales to 9.5 and gives 100. EXPECT_EQ treats -0 and 0 as equal,
// so the sign of a zero result is not checked.
TEST_P(PuzzleSetupRound, HalfToEven) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(PuzzleSetup::Round(c.value, c.decimals), c.expected)
      << c.value << " at decimals " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PuzzleSetupRound,
    ::testing::Values(
        // Ties decided on the single-precision product (22.5, 23.5, 24.5 exactly).
        RoundCase{2.25f, 1, 2.2f}, RoundCase{2.35f, 1, 2.4f}, RoundCase{2.45f, 1, 2.4f},
        RoundCase{62.5f, 0, 62.0f}, RoundCase{63.5f, 0, 64.0f}, RoundCase{-2.5f, 0, -2.0f},
        RoundCase{-3.5f, 0, -4.0f}, RoundCase{85.0f, -1, 80.0f}, RoundCase{95.0f, -1, 100.0f},
        RoundCase{44.0f, -1, 40.0f}, RoundCase{154.0f, -1, 150.0f},
        // Not ties.
        RoundCase{62.51f, 0, 63.0f}, RoundCase{62.49f, 0, 62.0f}, RoundCase{-2.51f, 0, -3.0f},
        RoundCase{-2.49f, 0, -2.0f}, RoundCase{0.0f, 0, 0.0f}, RoundCase{0.5f, 0, 0.0f},
        RoundCase{1.5f, 0, 2.0f}, RoundCase{-0.5f, 0, -0.0f}, RoundCase{71.26f, 1, 71.3f},
        RoundCase{149.99f, -1, 150.0f}, RoundCase{20.0f, 1, 20.0f}, RoundCase{35.0f, -1, 40.0f},
        RoundCase{25.0f, -1, 20.0f},
        // floor(v + 0.5) with the addition in float: 0.49999997 + 0.5 rounds up to 1.
        RoundCase{0.49999997f, 0, 1.0f}));

TEST(PuzzleSetup, RoundResultsAreMultiplesOfTheStep) {
  Random::Seed(11);
  for (int i = 0; i < 20000; ++i) {
    // 20 to 330 spans the weights in both units, as the heaviest draw of 150 becomes 330 after the
    // factor 2.2.
    float w = Random::Range(20.0f, 330.0f);
    EXPECT_EQ(PuzzleSetup::Round(w, 0), std::nearbyint(PuzzleSetup::Round(w, 0)));
    float tens = PuzzleSetup::Round(w, -1);
    EXPECT_EQ(std::fmod(tens, 10.0f), 0.0f) << w;
    EXPECT_LE(std::fabs(tens - w), 5.0f) << w;
    // Multiples of ten are exact floats, so their bound of 5 needs no slack. Tenths are not, hence
    // the extra 1e-4 on top of half a step.
    EXPECT_LE(std::fabs(PuzzleSetup::Round(w, 1) - w), 0.05f + 1e-4f) << w;
  }
}

TEST(PuzzleSetup, GetWeightIsSumOfThreeDrawsInOrder) {
  Random::Seed(21);
  float a = Random::Range(45.0f, 75.0f);
  float b = Random::Range(-15.0f, 25.0f);
  float c = Random::Range(-10.0f, 50.0f);
  // The partial sum is stored as a float to fix the order of the two roundings; adding b and c
  // first could differ in the last bit and break the exact comparison.
  float ab = a + b;
  float expected = ab + c;
  Random::Seed(21);
  EXPECT_EQ(PuzzleSetup::GetWeight(), expected);
  for (int i = 0; i < 100000; ++i) {
    float w = PuzzleSetup::GetWeight();
    // The limits are the sums of the range ends: 45 - 15 - 10 = 20 and 75 + 25 + 50 = 150.
    ASSERT_GE(w, 20.0f);
    ASSERT_LE(w, 150.0f);
  }
}

TEST(PuzzleSetup, DisplayWeightConvertsThenRounds) {
  EXPECT_EQ(PuzzleSetup::DisplayWeight(63.4f, false, 0), 63.0f);
  EXPECT_EQ(PuzzleSetup::DisplayWeight(63.4f, true, 0), 139.0f);  // 139.48
  EXPECT_EQ(PuzzleSetup::DisplayWeight(63.4f, true, 1), 139.5f);
  // This row tells the order of the steps apart: 139.48 rounds to 140, whereas rounding 63.4 to 60
  // first and converting afterwards would give 132.
  EXPECT_EQ(PuzzleSetup::DisplayWeight(63.4f, true, -1), 140.0f);
  EXPECT_EQ(PuzzleSetup::DisplayWeight(63.4f, false, -1), 60.0f);
}

std::vector<float> DrawWeights(int count, bool isPound, int decimals) {
  std::vector<float> weights;
  for (int i = 0; i < count; ++i) {
    weights.push_back(PuzzleSetup::DisplayWeight(PuzzleSetup::GetWeight(), isPound, decimals));
  }
  return weights;
}

// Every stage size of the catalogue, many seeds, both units.
TEST(PuzzleSetup, SplitGivesEveryElevatorItsShareAndExactCapacities) {
  for (int stage = 1; stage <= 300; ++stage) {
    StageParameters p = *StageCatalogue::Lookup(stage);
    for (uint32_t seed = 0; seed < 20; ++seed) {
      // The factor 1000 exceeds the highest stage, so no two stage and seed pairs share a stream:
      // stage 7 with seed 3 gives 3007.
      Random::Seed(seed * 1000u + static_cast<uint32_t>(stage));
      const bool isPound = seed % 2 == 1;
      std::vector<float> weights = DrawWeights(p.nCharacters, isPound, p.decimals);
      PuzzleSetup::Split split = PuzzleSetup::SplitCharacters(weights, p.nElevators);
      ASSERT_EQ(split.answers.size(), weights.size());
      ASSERT_EQ(split.capacities.size(), static_cast<std::size_t>(p.nElevators));
      std::vector<int> riders(static_cast<std::size_t>(p.nElevators), 0);
      std::vector<float> sums(static_cast<std::size_t>(p.nElevators), 0.0f);
      for (std::size_t i = 0; i < weights.size(); ++i) {
        int e = split.answers[i];
        ASSERT_GE(e, 0);
        ASSERT_LT(e, p.nElevators);
        ++riders[static_cast<std::size_t>(e)];
        sums[static_cast<std::size_t>(e)] += weights[i];  // creation order
      }
      // Two riders per elevator are promised only when there are enough people: 24 for 6 elevators
      // gives 2, while 7 for 6 gives 1.
      const int least = p.nCharacters >= 2 * p.nElevators ? 2 : 1;
      for (int e = 0; e < p.nElevators; ++e) {
        std::size_t k = static_cast<std::size_t>(e);
        EXPECT_GE(riders[k], least) << "stage " << stage << " seed " << seed;
        if (p.decimals <= 0) {
          // Whole numbers: every order of addition gives the same float.
          EXPECT_EQ(split.capacities[k], sums[k]) << "stage " << stage;
        } else {
          // Tenths: dealing order and creation order may differ in the last bit.
          float a = split.capacities[k];
          float b = sums[k];
          // The tolerance is relative, about 0.0005 for a load of 500. The tiny second term keeps
          // the strict comparison true when both sums are zero.
          EXPECT_LT(std::fabs(b - a), std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                               8 * std::numeric_limits<float>::denorm_min()))
              << "stage " << stage;
        }
      }
    }
  }
}

// The draws, their order and the sums of a stage start, replayed by hand.
TEST(PuzzleSetup, SplitDrawsInTheStatedOrder) {
  const std::vector<float> weights = {61.3f, 48.9f, 102.4f, 77.7f, 33.1f, 55.5f, 90.2f, 66.6f};
  const int nElevators = 3;  // 8 / 3 = 2: two per elevator in the first pass
  Random::Seed(77);
  std::vector<int> pool = {0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<int> answers(8, -1);
  std::vector<float> capacities(3, 0.0f);
  for (int i = 0; i < nElevators; ++i) {
    for (int j = 0; j < 2; ++j) {
      // The upper bound has to be exclusive, since the drawn number is used directly as an index
      // into the pool.
      int idx = Random::Range(0, static_cast<int>(pool.size()));
      capacities[i] += weights[pool[idx]];
      answers[pool[idx]] = i;
      // Erasing keeps the rest in order, so what a later index means depends on the earlier deals.
      // Swapping in the last entry instead would deal different people from the same draws.
      pool.erase(pool.begin() + idx);
    }
  }
  for (int c : pool) {
    int e = Random::Range(0, nElevators);
    capacities[e] += weights[c];
    answers[c] = e;
  }
  float after = Random::Value();
  Random::Seed(77);
  PuzzleSetup::Split split = PuzzleSetup::SplitCharacters(weights, nElevators);
  EXPECT_EQ(split.answers, answers);
  // Exact equality holds because the replay adds the weights in dealing order, just as the split
  // is expected to.
  EXPECT_EQ(split.capacities, capacities);
  EXPECT_EQ(Random::Value(), after);  // no draw more, no draw less
}

TEST(PuzzleSetup, SplitCounts) {
  // 3 characters, 2 elevators: one each in the first pass, the third anywhere.
  // 24 characters, 6 elevators: two each, twelve at random. 7 and 6: one at random.
  struct Case {
    // dealtAtRandom is what the first pass leaves over: 24 - 6 * 2 = 12, or 7 - 6 * 1 = 1.
    int characters, elevators, dealtAtRandom;
  };
  for (Case c : {Case{3, 2, 1}, Case{24, 6, 12}, Case{7, 6, 1}, Case{4, 2, 0}, Case{5, 2, 1}}) {
    for (uint32_t seed = 0; seed < 50; ++seed) {
      std::vector<float> weights(static_cast<std::size_t>(c.characters), 10.0f);
      // The draws the split must make: a pool draw per first-pass deal, an elevator draw per
      // character dealt at random; the next value after them must come next after the split.
      Random::Seed(seed);
      int n = c.characters / c.elevators < 2 ? 1 : 2;
      for (int i = 0; i < c.elevators * n; ++i) {
        // The bound shrinks with the pool, so the replay makes the same calls as the split and not
        // merely the same number of them.
        Random::Range(0, c.characters - i);
      }
      for (int i = 0; i < c.dealtAtRandom; ++i) {
        Random::Range(0, c.elevators);
      }
      float expectedNext = Random::Value();
      Random::Seed(seed);
      PuzzleSetup::SplitCharacters(weights, c.elevators);
      EXPECT_EQ(Random::Value(), expectedNext) << c.characters << "/" << c.elevators;
    }
  }
}

TEST(PuzzleSetup, PoundStageSumsRoundedPoundValues) {
  Random::Seed(5);
  std::vector<float> kilograms;
  std::vector<float> pounds;
  for (int i = 0; i < 13; ++i) {
    kilograms.push_back(PuzzleSetup::GetWeight());
    pounds.push_back(PuzzleSetup::DisplayWeight(kilograms.back(), true, 0));
    EXPECT_EQ(pounds.back(), std::nearbyint(kilograms.back() * 2.2f)) << i;
  }
  PuzzleSetup::Split split = PuzzleSetup::SplitCharacters(pounds, 3);
  float total = 0.0f;
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(split.capacities[e], std::nearbyint(split.capacities[e]));  // sums of whole pounds
    total += split.capacities[e];
  }
  float poundSum = 0.0f;
  for (float w : pounds) {
    poundSum += w;
  }
  // Whole pounds add without rounding at this size, at most 13 * 330 = 4290, so the totals match
  // exactly if each person is dealt once.
  EXPECT_EQ(total, poundSum);
}

TEST(PuzzleSetup, SplitWithoutElevatorsOrCharacters) {
  // With no elevator to deal to, both people keep the answer -1, and the share per elevator must
  // not be computed by dividing by zero.
  PuzzleSetup::Split none = PuzzleSetup::SplitCharacters({1.0f, 2.0f}, 0);
  EXPECT_TRUE(none.capacities.empty());
  EXPECT_EQ(none.answers, (std::vector<int>{-1, -1}));
  // The pool runs dry after the first elevator, so the other two keep a capacity of 0.
  PuzzleSetup::Split few = PuzzleSetup::SplitCharacters({5.0f}, 3);
  EXPECT_EQ(few.answers, (std::vector<int>{0}));
  EXPECT_EQ(few.capacities, (std::vector<float>{5.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace liftload
