/*
 * Holds the fixed table of model names by weight class and derives the number of models in each
 * class from it.
 */
#include "content/character_model_catalogue.h"

namespace liftload {

// The table is built on the first call and lives until the program ends, so callers may keep
// references into it. A model is known by its class and its place in the row, so reordering names
// changes what an index means.
const std::array<std::vector<std::string>, CharacterModelCatalogue::WEIGHT_CLASSES>&
CharacterModelCatalogue::Models() {
  static const std::array<std::vector<std::string>, WEIGHT_CLASSES> models = {{
      {"Kid Cap", "Kid Pigtails", "Kid Backpack", "Kid Glasses"},              // 20-40
      {"Teen Headphones", "Teen Ponytail", "Teen Skater", "Teen Bookworm"},    // 40-50
      {"Runner Headband", "Student Beret", "Dancer Bun", "Cyclist Helmet"},    // 50-60
      {"Office Tie", "Painter Smock", "Gardener Straw Hat", "Barista Apron"},  // 60-70
      {"Chef Toque", "Doctor Coat", "Pilot Cap", "Courier Bag"},               // 70-80
      {"Builder Hard Hat", "Firefighter", "Farmer Overalls", "Guard Beret"},   // 80-100
      {"Wrestler Mask", "Lumberjack Beard", "Trucker Cap", "Baker Apron"},     // 100-120
      {"Strongman Moustache", "Sumo Topknot", "Rugby Prop", "Bear Costume"},   // 120-150
  }};
  return models;
}

// Counted from the table, so a name added to a row is included without another edit; each class
// now gives 4.
std::array<int, CharacterModelCatalogue::WEIGHT_CLASSES> CharacterModelCatalogue::Counts() {
  std::array<int, WEIGHT_CLASSES> counts{};
  for (int k = 0; k < WEIGHT_CLASSES; ++k) {
    counts[static_cast<std::size_t>(k)] =
        static_cast<int>(Models()[static_cast<std::size_t>(k)].size());
  }
  return counts;
}

}  // namespace liftload
