/*
 * Writes the weight labels of the help example in the player's unit. OnEnable reads the setting
 * and fills isPound, totalWeight and unit, which LabelText then uses for each later label change.
 */
#include "screens/help_animation.h"

#include "data/user_data.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_parts.h"

namespace liftload {

namespace {

constexpr double POUNDS_PER_KILOGRAM = 2.5;

int ToPounds(int kilograms) {
  // The cast drops the fraction: 40 becomes 100, while 33 gives 82.5 and shows as 82.
  return static_cast<int>(kilograms * POUNDS_PER_KILOGRAM);
}

}  // namespace

void HelpAnimation::OnEnable() {
  isPound = UserData::GetInstance().isPound;
  if (isPound) {
    totalWeight = ToPounds(WEIGHT);
    unit = "lbs";
    UIParts::SetText(textCharHUD, std::to_string(ToPounds(CHAR_WEIGHT)));
  } else {
    totalWeight = WEIGHT;
    unit = "kg";
    UIParts::SetText(textCharHUD, std::to_string(CHAR_WEIGHT));
  }
  // Must come after the fields above are set, because LabelText reads them.
  ChangeTextElevator1HUD(WEIGHT);
  ChangeTextElevator2HUD(WEIGHT);
}

void HelpAnimation::ChangeTextElevator1HUD(int weight) {
  UIParts::SetText(textElevator1HUD, LabelText(weight));
}

void HelpAnimation::ChangeTextElevator2HUD(int weight) {
  UIParts::SetText(textElevator2HUD, LabelText(weight));
}

std::string HelpAnimation::LabelText(int weight) const {
  // Callers pass kilograms in either mode; converting beforehand would scale the weight twice.
  const int shown = isPound ? ToPounds(weight) : weight;
  return std::to_string(shown) + " / " + std::to_string(totalWeight) + unit;
}

}  // namespace liftload
