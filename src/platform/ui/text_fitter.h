#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text_layout.h"

namespace liftload {

class TextMeasurer;

// How a text may be made to fit its rectangle.
struct TextFitRules {
  // Break lines that are too wide: at spaces, and between any two characters where one of
  // them is Japanese (never before 、。」）！？ and never after 「（). A paragraph that marks
  // its break points (TextFitter::BREAK_MARK between phrases) breaks only there as long as
  // every phrase fits on a line.
  bool wrap = false;
  // Shrink down to this size so that the lines fit; 0 never shrinks.
  int minFontSize = 0;
  // Shrink first and wrap only when the smallest size still does not fit on one line (a
  // label that should stay one line as long as it can); otherwise wrap first and shrink only
  // when the wrapped lines overflow the height (a paragraph).
  bool shrinkBeforeWrap = false;
};

// Lays a text out in a box: hard breaks at "\n", then wrapping and shrinking by the rules. A
// text fits when every line is as narrow as the box and, when it has more than one line, the
// lines are no taller than the box (a single line may be taller than a tight label rectangle).
class TextFitter {
 public:
  // A zero-width space: where a text written without spaces (Japanese) may break its line.
  // The lines of a layout never hold it, and the fonts neither measure nor draw it.
  static constexpr char32_t BREAK_MARK = 0x200B;

  static TextLayout Fit(std::string_view text, glm::vec2 box, int fontSize, bool bold,
                        const TextFitRules& rules, TextMeasurer& measurer);

  // The lines of a text at one size; with a width > 0 lines are wrapped to it.
  static std::vector<std::string> BreakLines(std::string_view text, float width, int fontSize,
                                             bool bold, TextMeasurer& measurer);

  // The same, telling whether every word stayed whole (false: one was wider than the line, or a
  // phrase between break marks was).
  static std::vector<std::string> BreakLines(std::string_view text, float width, int fontSize,
                                             bool bold, TextMeasurer& measurer, bool& wordsWhole);

  // Whether a line may end between before and after (used by the wrapping; exposed for tests).
  static bool CanBreakBetween(char32_t before, char32_t after);

 private:
  static TextLayout Measure(std::vector<std::string> lines, glm::vec2 box, int fontSize, bool bold,
                            TextMeasurer& measurer);
};

}  // namespace liftload
