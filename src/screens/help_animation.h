#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace liftload {

class Text;

// The animated example of the help screen's second page: a person of CHAR_WEIGHT kilograms who
// walks into one of two elevators of WEIGHT kilograms and out again. The example's clips call
// ChangeTextElevator1HUD / ChangeTextElevator2HUD with an elevator's room left in whole
// kilograms; the labels show it in the player's unit. Pounds here are a round 2.5 per kilogram,
// so that the small numbers of the example stay whole (40 kg is 100 lbs).
class HelpAnimation : public Component {
 public:
  static constexpr int WEIGHT = 100;
  static constexpr int CHAR_WEIGHT = 40;

  // Set with the layout.
  Ref<Text> textElevator1HUD;
  Ref<Text> textElevator2HUD;
  Ref<Text> textCharHUD;  // the bare number, without a unit

  bool isPound = false;
  int totalWeight = WEIGHT;
  std::string unit = "kg";

  // The example comes up again from its start: the unit is taken from the player's setting and
  // both elevators are labelled with all their room left.
  void OnEnable();
  // weight: the first elevator's room left, in kilograms.
  void ChangeTextElevator1HUD(int weight);
  void ChangeTextElevator2HUD(int weight);

  // "150 / 250lbs": the load in the display unit (pounds truncated toward zero), the capacity
  // and the unit.
  std::string LabelText(int weight) const;
};

}  // namespace liftload
