#pragma once

#include <array>
#include <string>
#include <vector>

namespace liftload {

// The character models of the eight weight classes (20-40, 40-50, 50-60, 60-70, 70-80, 80-100,
// 100-120, 120-150 kg), by name, in model order. Models 0 and 1 of each class are the ones a new
// player starts with. The 3D look of each model is built elsewhere from its name.
class CharacterModelCatalogue {
 public:
  static constexpr int WEIGHT_CLASSES = 8;

  static const std::array<std::vector<std::string>, WEIGHT_CLASSES>& Models();
  // Number of models per class (what the player record sizes its unlock lists by).
  static std::array<int, WEIGHT_CLASSES> Counts();
};

}  // namespace liftload
