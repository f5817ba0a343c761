#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace liftload {

// How wide a line of text is when drawn, so that texts can be wrapped and shrunk to fit their
// rectangles before anything is drawn. The desktop and the headless runs set the same font
// measurer, so a script sees the very lines a player sees. Sizes and widths are in the units
// the text is drawn in (canvas units for UI texts).
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // Width of one line ("\n" not allowed) at a font size.
  virtual float LineWidth(std::string_view line, int fontSize, bool bold) = 0;
  // Distance from the top of one line to the top of the next.
  virtual float LineHeight(int fontSize, bool bold) = 0;

  // The one measurer of the process; an estimate from typical glyph widths until a backend
  // sets one that reads the fonts. nullptr restores the estimate.
  static void Set(std::shared_ptr<TextMeasurer> measurer);
  static TextMeasurer& Get();
  // Changes with every Set, so that layouts made with the old measurer are made again.
  static std::uint64_t generation();
};

}  // namespace liftload
