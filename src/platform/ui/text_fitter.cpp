#include "platform/ui/text_fitter.h"

#include <algorithm>
#include <functional>

#include "platform/ui/text_measurer.h"
#include "platform/ui/utf8.h"

namespace liftload {

namespace {

// Half a unit of slack: widths are measured in whole pixels, boxes are floats.
constexpr float SLACK = 0.5f;

bool IsSpace(char32_t c) {
  return c == ' ' || c == 0x3000;
}

// Scripts written without spaces between words: a line may break between any two of them.
bool IsJapanese(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// Marks that close a phrase and may not start a line.
bool MayNotStartLine(char32_t c) {
  switch (c) {
    case U'、':
    case U'。':
    case U'」':
    case U'）':
    case U'！':
    case U'？':
    case U'ー':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'!':
    case U'?':
    case U')':
    case U'.':
    case U',':
      return true;
    default:
      return false;
  }
}

// Marks that open a phrase and may not end a line.
bool MayNotEndLine(char32_t c) {
  return c == U'「' || c == U'（' || c == U'(';
}

std::vector<std::u32string> HardLines(std::string_view text) {
  std::vector<std::u32string> lines{{}};
  for (char32_t c : Utf8::Decode(text)) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

std::u32string WithoutMarks(std::u32string_view line) {
  std::u32string drawn;
  drawn.reserve(line.size());
  for (char32_t c : line) {
    if (c != TextFitter::BREAK_MARK) {
      drawn.push_back(c);
    }
  }
  return drawn;
}

// The line as it is measured and drawn in a wrapped paragraph: without its break marks and its
// trailing spaces.
std::u32string AsDrawn(std::u32string_view line) {
  std::u32string drawn = WithoutMarks(line);
  while (!drawn.empty() && IsSpace(drawn.back())) {
    drawn.pop_back();
  }
  return drawn;
}

// A break the text asks for: after a break mark or a space (not before a mark that may not
// start a line).
bool IsMarkedBreak(char32_t before, char32_t after) {
  return (before == TextFitter::BREAK_MARK || IsSpace(before)) && !IsSpace(after) &&
         after != TextFitter::BREAK_MARK && !MayNotStartLine(after);
}

// Greedy filling: each line takes as much as fits and ends at the last break allowed; a word
// wider than the whole line is cut between characters. In a paragraph with break marks a line
// ends at the last marked break (or space) it holds, at another break only when a whole phrase
// is wider than the line.
// Returns false when a word or a marked phrase had to be cut.
bool WrapParagraph(const std::u32string& paragraph, float width,
                   const std::function<float(const std::u32string&)>& measure,
                   std::vector<std::string>& out) {
  const bool marked = paragraph.find(TextFitter::BREAK_MARK) != std::u32string::npos;
  bool whole = true;
  size_t start = 0;
  while (start < paragraph.size()) {
    size_t lastBreak = 0;   // 0: none yet on this line
    size_t lastMarked = 0;  // the same, of the breaks the text marks
    size_t end = start + 1;
    size_t taken = paragraph.size();
    for (; end <= paragraph.size(); ++end) {
      if (end > start + 1 && end - 1 < paragraph.size()) {
        const char32_t before = paragraph[end - 2];
        const char32_t after = paragraph[end - 1];
        if (TextFitter::CanBreakBetween(before, after)) {
          lastBreak = end - 1;
        }
        if (IsMarkedBreak(before, after)) {
          lastMarked = end - 1;
        }
      }
      std::u32string candidate = AsDrawn(std::u32string_view(paragraph).substr(start, end - start));
      if (candidate.empty() || measure(candidate) <= width + SLACK) {
        continue;
      }
      const size_t chosen = marked && lastMarked > start ? lastMarked : lastBreak;
      whole = whole && chosen > start && (!marked || chosen == lastMarked);
      taken = chosen > start ? chosen : std::max(start + 1, end - 1);
      break;
    }
    out.push_back(
        Utf8::Encode(AsDrawn(std::u32string_view(paragraph).substr(start, taken - start))));
    start = taken;
    while (start < paragraph.size() &&
           (IsSpace(paragraph[start]) || paragraph[start] == TextFitter::BREAK_MARK)) {
      ++start;
    }
  }
  return whole;
}

}  // namespace

bool TextFitter::CanBreakBetween(char32_t before, char32_t after) {
  if (IsSpace(after)) {
    return false;  // spaces hang at the end of the line they follow
  }
  if (MayNotStartLine(after) || MayNotEndLine(before)) {
    return false;
  }
  return IsSpace(before) || IsJapanese(before) || IsJapanese(after);
}

std::vector<std::string> TextFitter::BreakLines(std::string_view text, float width, int fontSize,
                                                bool bold, TextMeasurer& measurer) {
  bool whole = true;
  return BreakLines(text, width, fontSize, bold, measurer, whole);
}

std::vector<std::string> TextFitter::BreakLines(std::string_view text, float width, int fontSize,
                                                bool bold, TextMeasurer& measurer,
                                                bool& wordsWhole) {
  std::vector<std::string> out;
  wordsWhole = true;
  auto measure = [&](const std::u32string& line) {
    return measurer.LineWidth(Utf8::Encode(line), fontSize, bold);
  };
  for (const std::u32string& paragraph : HardLines(text)) {
    if (width <= 0.0f || paragraph.empty()) {
      out.push_back(Utf8::Encode(WithoutMarks(paragraph)));
    } else {
      wordsWhole = WrapParagraph(paragraph, width, measure, out) && wordsWhole;
    }
  }
  return out;
}

TextLayout TextFitter::Measure(std::vector<std::string> lines, glm::vec2 box, int fontSize,
                               bool bold, TextMeasurer& measurer) {
  TextLayout layout;
  layout.fontSize = fontSize;
  for (const std::string& line : lines) {
    layout.width = std::max(layout.width, measurer.LineWidth(line, fontSize, bold));
  }
  layout.height = static_cast<float>(lines.size()) * measurer.LineHeight(fontSize, bold);
  layout.fits =
      layout.width <= box.x + SLACK && (lines.size() <= 1 || layout.height <= box.y + SLACK);
  layout.lines = std::move(lines);
  return layout;
}

TextLayout TextFitter::Fit(std::string_view text, glm::vec2 box, int fontSize, bool bold,
                           const TextFitRules& rules, TextMeasurer& measurer) {
  const int smallest = rules.minFontSize > 0 ? std::min(rules.minFontSize, fontSize) : fontSize;
  auto layOut = [&](int size, bool wrap) {
    bool wordsWhole = true;
    TextLayout layout =
        Measure(BreakLines(text, wrap ? box.x : 0.0f, size, bold, measurer, wordsWhole), box, size,
                bold, measurer);
    // A word cut in two reads wrong: only the last resort when nothing else fits.
    layout.fits = layout.fits && wordsWhole;
    return layout;
  };
  // Text grows with its size, so the largest size that fits is found by halving.
  auto largestFitting = [&](bool wrap, TextLayout& found) {
    TextLayout best = layOut(fontSize, wrap);
    if (best.fits) {
      found = std::move(best);
      return true;
    }
    int low = smallest;
    int high = fontSize - 1;
    bool any = false;
    while (low <= high) {
      int middle = (low + high) / 2;
      TextLayout attempt = layOut(middle, wrap);
      if (attempt.fits) {
        found = std::move(attempt);
        any = true;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    return any;
  };
  TextLayout found;
  if (rules.shrinkBeforeWrap || !rules.wrap) {
    if (largestFitting(false, found)) {
      return found;
    }
  }
  if (rules.wrap && largestFitting(true, found)) {
    return found;
  }
  return layOut(smallest, rules.wrap);
}

}  // namespace liftload
