/*
 * Builds the table of stages on the first Lookup and answers later calls from the same table,
 * turning the 1-based stage number into an index.
 */
#include "stage/stage_catalogue.h"

#include <algorithm>
#include <array>

namespace liftload {

namespace {

// The enumeration walked once, in its loop order (decimals, characters, elevators).
std::array<StageParameters, StageCatalogue::STAGE_COUNT> BuildTable() {
  std::array<StageParameters, StageCatalogue::STAGE_COUNT> table{};
  int stage = 0;
  for (int decimals = -1; decimals <= 1; ++decimals) {
    for (int characters = StageCatalogue::CHARACTERS_MIN;
         characters <= StageCatalogue::CHARACTERS_MAX; ++characters) {
      // One elevator fewer than characters at most: 3, 4, 5 and 6 characters give 1, 2, 3 and 4
      // stages, and 7 to 24 give 5 each, so 100 per decimals value.
      int elevatorsMax = std::min(StageCatalogue::ELEVATORS_MAX, characters - 1);
      for (int elevators = StageCatalogue::ELEVATORS_MIN; elevators <= elevatorsMax; ++elevators) {
        table.at(static_cast<std::size_t>(stage)) = {stage + 1, elevators, characters, decimals};
        ++stage;
      }
    }
  }
  return table;
}

}  // namespace

std::optional<StageParameters> StageCatalogue::Lookup(int stage) {
  static const std::array<StageParameters, STAGE_COUNT> table = BuildTable();
  if (stage < 1 || stage > STAGE_COUNT) {
    return std::nullopt;
  }
  return table[static_cast<std::size_t>(stage - 1)];
}

}  // namespace liftload
