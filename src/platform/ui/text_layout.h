#pragma once

#include <string>
#include <vector>

namespace liftload {

// A text as it is drawn: the size it came out at and its lines, measured in the units of the
// rectangle it was fitted into (canvas units for UI texts: pixels of the 1080 x 1920 screen).
struct TextLayout {
  int fontSize = 0;
  std::vector<std::string> lines;
  float width = 0.0f;   // the widest line
  float height = 0.0f;  // line count times line height
  bool fits = true;     // false when even the smallest size allowed overflows

  // The lines joined by "\n", as a renderer draws them.
  std::string Joined() const;
  // The same written over out, whose room is kept (a frame that draws the same texts again
  // allocates nothing).
  void JoinInto(std::string& out) const;
};

}  // namespace liftload
