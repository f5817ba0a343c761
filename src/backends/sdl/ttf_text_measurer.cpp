/*
 * Measures text by splitting it with the same FontSet calls as the rasteriser, so widths and drawn
 * runs agree.
 */
#include "backends/sdl/ttf_text_measurer.h"

#include <algorithm>

namespace liftload {

std::shared_ptr<TtfTextMeasurer> TtfTextMeasurer::Open(std::string& whyNot) {
  std::vector<std::string> warnings;
  std::shared_ptr<FontSet> fonts = FontSet::Shared(whyNot, warnings);
  if (!fonts) {
    return nullptr;
  }
  return std::shared_ptr<TtfTextMeasurer>(new TtfTextMeasurer(std::move(fonts)));
}

// Adds up the widths of the runs. One without a font, or that SDL_ttf fails to measure, counts as
// 0, much as the rasteriser skips it.
float TtfTextMeasurer::LineWidth(std::string_view line, int fontSize, bool bold) {
  int width = 0;
  for (const TextRun& run : fonts_->Split(line, bold, fontSize)) {
    TTF_Font* font = fonts_->Get(run.face, bold, fontSize);
    int w = 0;
    int h = 0;
    if (font != nullptr && TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) == 0) {
      width += w;
    }
  }
  return static_cast<float>(width);
}

float TtfTextMeasurer::LineHeight(int fontSize, bool bold) {
  // As the rasteriser stacks lines: the taller of the faces a line may mix.
  int height = 0;
  for (int face = 0; face < FontSet::FACE_COUNT; ++face) {
    if (TTF_Font* font = fonts_->Get(face, bold, fontSize)) {
      // The descent is negative, so subtracting adds it: 20 - (-5) gives 25.
      height = std::max(height, TTF_FontAscent(font) - TTF_FontDescent(font));
    }
  }
  return static_cast<float>(height);
}

}  // namespace liftload
