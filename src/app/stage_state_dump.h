#pragma once

#include <optional>

#include "platform/ui/rect.h"

namespace liftload {

class Character;
class Elevator;
class Engine;
class GameObject;
class StateDump;

// The stage's sections of the state dump, for scripts and layout checks:
//
//   "stage"       the running stage's numbers and the selected person
//   "characters"  each person: weight, answer, elevator, label and where it is on the screen:
//                 "rect" (the model as drawn), "pickRect" (where a press takes the person),
//                 "tagRect" (its weight label), "tagTextSize" (its text's font size),
//                 "screen" (the point it stands on)
//   "elevators"   each elevator: load and label, "rect" (the cab as drawn), "labelRect" (the
//                 load label with its badges), "number" (the digit that boards it), "screen"
//   "record"      coins, unit and clears of the player record
//   "sounds"      the clips started since the previous dump
//
// Points and rectangles are in the dump's canvas units, origin top-left, y down, as "ui" gives
// them; null when no part lies in front of the camera. The functions below give screen pixels.
class StageStateDump {
 public:
  static void Register(StateDump& dump, Engine& engine);

  // The screen rectangle of everything drawn of an object and its children.
  static std::optional<Rect> DrawnRect(const GameObject& object);
  // The screen rectangle of the colliders a press can reach the person by.
  static std::optional<Rect> PickRect(const Character& character);
  // The font size the weight label's text is drawn at, canvas units; none while it is hidden.
  static std::optional<int> TagTextSize(const Character& character);
  // The load label with whatever of it is shown (chip, number, overload badge).
  static std::optional<Rect> LabelRect(const Elevator& elevator);
};

}  // namespace liftload
