#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

namespace liftload {

// A text drawn in its rectangle, aligned as asked; "\n" breaks a line.
// Texts are not raycast targets unless asked: a label over a character or a button must let
// the press through to what it labels.
class Text : public Graphic {
 public:
  Text();

  std::string text;   // UTF-8
  int fontSize = 48;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
};

}  // namespace liftload
