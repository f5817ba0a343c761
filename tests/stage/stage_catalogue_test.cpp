/*
 * Checks the table that turns a stage number into its elevator count, character count and rounding
 * decimals. Selected rows are compared literally, then stages 1 to 300 are compared with a formula
 * written separately in ClosedForm, and finally the ordering, limits and uniqueness of the rows
 * are tested on their own. Lookup returns an optional, empty outside 1 to 300.
 */
#include "stage/stage_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace liftload {
namespace {

class StageCatalogueTellingRows : public ::testing::TestWithParam<StageParameters> {};

TEST_P(StageCatalogueTellingRows, Match) {
  const StageParameters& row = GetParam();
  auto found = StageCatalogue::Lookup(row.stage);
  // The assertion ends the test here if the row is absent, so the empty optional is not
  // dereferenced below.
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, row);
}

// Telling rows of the catalogue: {stage, elevators, characters, decimals}.
INSTANTIATE_TEST_SUITE_P(
    Table, StageCatalogueTellingRows,
    ::testing::Values(StageParameters{1, 2, 3, -1}, StageParameters{2, 2, 4, -1},
                      StageParameters{3, 3, 4, -1}, StageParameters{4, 2, 5, -1},
                      StageParameters{6, 4, 5, -1}, StageParameters{7, 2, 6, -1},
                      StageParameters{10, 5, 6, -1}, StageParameters{11, 2, 7, -1},
                      StageParameters{15, 6, 7, -1}, StageParameters{16, 2, 8, -1},
                      StageParameters{50, 6, 14, -1}, StageParameters{96, 2, 24, -1},
                      StageParameters{100, 6, 24, -1}, StageParameters{101, 2, 3, 0},
                      StageParameters{150, 6, 14, 0}, StageParameters{200, 6, 24, 0},
                      StageParameters{201, 2, 3, 1}, StageParameters{250, 6, 14, 1},
                      StageParameters{300, 6, 24, 1}));

TEST(StageCatalogue, OutsideOneToThreeHundredIsNothing) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied.
  for (int stage : {0, -1, -300, 301, 1000, 2147483647, -2147483647 - 1}) {
    EXPECT_FALSE(StageCatalogue::Lookup(stage).has_value()) << stage;
  }
}

// The closed form of the catalogue, independent of the enumeration.
StageParameters ClosedForm(int stage) {
  // k is the position within a block of 100, from 1 to 100; subtracting 1 before the remainder
  // keeps stage 100 in the first block, and stage 101 becomes k = 1.
  const int k = (stage - 1) % 100 + 1;
  StageParameters p{stage, 0, 0, (stage - 1) / 100 - 1};
  if (k == 1) {
    p.nCharacters = 3, p.nElevators = 2;
  } else if (k <= 3) {
    p.nCharacters = 4, p.nElevators = k;
  } else if (k <= 6) {
    p.nCharacters = 5, p.nElevators = k - 2;
  } else if (k <= 10) {
    p.nCharacters = 6, p.nElevators = k - 5;
  } else {
    // From 7 characters on, each character count takes five stages, with 2 to 6 elevators. For k =
    // 50 that is 7 + 39 / 5 = 14 characters and 2 + 39 % 5 = 6 elevators.
    p.nCharacters = 7 + (k - 11) / 5, p.nElevators = 2 + (k - 11) % 5;
  }
  return p;
}

TEST(StageCatalogue, AllStagesObeyTheInvariants) {
  std::set<std::tuple<int, int, int>> seen;
  std::map<int, int> perDecimals;
  for (int stage = 1; stage <= 300; ++stage) {
    auto p = StageCatalogue::Lookup(stage);
    ASSERT_TRUE(p) << stage;
    EXPECT_EQ(*p, ClosedForm(stage)) << stage;
    EXPECT_EQ(p->stage, stage);
    EXPECT_EQ(p->decimals, (stage - 1) / 100 - 1) << stage;  // three blocks of 100
    EXPECT_GE(p->nCharacters, 3);
    EXPECT_LE(p->nCharacters, StageCatalogue::CHARACTERS_MAX);
    EXPECT_GE(p->nElevators, StageCatalogue::ELEVATORS_MIN);
    // There are fewer elevators than people: 3 characters allow 2 elevators, and from 7 on the
    // fixed maximum is the limit.
    EXPECT_LE(p->nElevators, std::min(StageCatalogue::ELEVATORS_MAX, p->nCharacters - 1));
    // insert reports false in second when the triple was already there, so a repeated puzzle size
    // fails at its stage.
    EXPECT_TRUE(seen.insert({p->decimals, p->nCharacters, p->nElevators}).second);
    ++perDecimals[p->decimals];
    // Stages 101 and 201 drop back to 3 characters, and stage 1 has no predecessor, so these are
    // left out of the comparison.
    if (stage % 100 != 1) {  // ordered by characters, then elevators, within a block
      auto before = StageCatalogue::Lookup(stage - 1);
      EXPECT_LT(std::make_pair(before->nCharacters, before->nElevators),
                std::make_pair(p->nCharacters, p->nElevators))
          << stage;
    }
  }
  EXPECT_EQ(perDecimals, (std::map<int, int>{{-1, 100}, {0, 100}, {1, 100}}));
  // Every (characters, elevators) pair the rules allow occurs once per block.
  EXPECT_EQ(seen.size(), 300u);
}

TEST(StageCatalogue, ElevatorCountsPerCharacterCount) {
  std::map<int, std::set<int>> elevators;
  for (int stage = 1; stage <= 100; ++stage) {
    auto p = StageCatalogue::Lookup(stage);
    elevators[p->nCharacters].insert(p->nElevators);
  }
  EXPECT_EQ(elevators[3], (std::set<int>{2}));
  EXPECT_EQ(elevators[4], (std::set<int>{2, 3}));
  EXPECT_EQ(elevators[5], (std::set<int>{2, 3, 4}));
  EXPECT_EQ(elevators[6], (std::set<int>{2, 3, 4, 5}));
  for (int c = 7; c <= 24; ++c) {
    EXPECT_EQ(elevators[c], (std::set<int>{2, 3, 4, 5, 6})) << c;
  }
  // 3 to 24 characters make 22 keys; a larger map would mean a character count outside that range.
  EXPECT_EQ(elevators.size(), 22u);
}

}  // namespace
}  // namespace liftload
