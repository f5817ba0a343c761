#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/pointer_handlers.h"
#include "platform/ref.h"

namespace liftload {

class Camera;
class Canvas;
class Character;
class RectTransform;
class StageController;
class Text;
class Transform;

// One of the six elevators of a stage: its capacity, its riders and their total weight, the load
// label (remaining / capacity with the unit, amber while there is room, green when exactly full,
// red when overloaded), the rows the riders stand in and the chimes of a changed load. An
// elevator never refuses a rider: overloading is a normal state the label shows.
class Elevator : public Component, public IPointerClickHandler {
 public:
  // The load label, set by the scene; has a child text named "Text".
  Ref<RectTransform> hud;
  // The running stage's controller; none while the elevator is hidden.
  Ref<StageController> stageController;
  // The "Text" child of hud, found by the one-time set-up.
  Ref<Text> textHUD;
  float width = 0.0f;                      // of the riders' area, world units
  float height = 0.0f;                     // depth of the riders' area, world units
  int horizontalCharacters = 4;            // riders per row at most before a new row opens
  float capacity = 0.0f;                   // display unit
  float totalWeight = 0.0f;                // riders' weights summed in boarding order
  std::vector<Ref<Character>> characters;  // the riders, in boarding order
  std::string formatter = "#,0";           // "#,0" or "#,0.0"
  std::string unit = "kg";                 // "kg" or "lbs"

  static constexpr const char* FORMAT_UNITS = "#,0";
  static constexpr const char* FORMAT_TENTHS = "#,0.0";

  // Prepares the elevator for a stage with the given capacity, or hides it when
  // _stageController is none.
  void Init(Ref<StageController> _stageController, float _capacity);
  // Placement and measuring, once in the elevator's life (the first Init above runs it).
  void Init();
  // Boards a character; with check the chime sounds and an exactly full elevator asks the stage
  // controller for a solution check.
  void AddCharacter(Ref<Character> character, bool check);
  // Lets a rider leave; with check the chime for the new load sounds (also when the character
  // was not riding).
  void SubCharacter(Ref<Character> character, bool check);
  // capacity - totalWeight rounded to the stage's decimals, which absorbs the error of summing
  // the same weights in another order than the capacity was summed.
  float CheckRemaining() const;
  // The first rider of approximately the character's weight whose answer differs from the
  // character's; none when there is none.
  Ref<Character> GetCharacterSameWeight(Ref<Character> character) const;
  // Rewrites the load label and its colour.
  void UpdateText();
  // Sends every rider to its slot in the rows.
  void Layout();

  // Shows the digit that boards the elevator on its label; 0 hides it.
  void ShowNumber(int number);
  // The largest font size, from largest down to smallest, at which the label's widest text of
  // the stage (its full capacity, or the heaviest overload the stage's people can make) fits on
  // the label's room (two lines at most, no taller than maxHeight canvas units); smallest when
  // none does.
  int LargestLabelFont(int largest, int smallest, float maxHeight) const;
  // One font for the labels of a stage: set by the stage controller from all of them.
  void SetLabelFont(int fontSize);
  // Lights the elevator's label up as the target of a drag.
  void SetHighlighted(bool highlighted);

  // A tap boards the selected character, if there is one.
  void OnPointerClick(const PointerEventData& data) override;

  // |b - a| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float): equal but for the
  // rounding error of single-precision sums.
  static bool Approximately(float a, float b);
  // The label text of a remaining load over a capacity, e.g. "120 / 250kg".
  static std::string LoadText(float remaining, float capacity, const std::string& formatter,
                              const std::string& unit);
  // The format of weights of a stage: "#,0" for decimals -1 and 0, "#,0.0" for 1.
  static std::string FormatterOf(int decimals);
  // A weight printed with "#,0" or "#,0.0".
  static std::string FormatWeight(float value, const std::string& formatter);

 private:
  void PlayLoadSound(float remaining);
  // How many riders a row holds with their labels apart on the screen: at most
  // horizontalCharacters.
  int RidersAcross(glm::vec3 origin) const;
  void LimitLabelWidth(Camera& main, Canvas& canvas, glm::vec3 anchor);
  glm::vec2 CabTopOnScreen(const Camera& main, glm::vec3 anchor) const;
  void ShowLoadState(float remaining);
  void SetShown(bool shown);
  void TakeLabelTaps();

  Transform* _transform = nullptr;  // own transform: lives exactly as long as this component
};

}  // namespace liftload
