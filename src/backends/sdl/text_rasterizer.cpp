/*
 * Turns a text into one bitmap of coverage bytes in two passes. The first lays out each line into
 * rendered surfaces and adds up the size; the second, once the bitmap is allocated, copies the
 * surfaces to their places. Colour plays no part: runs are rendered white and only their alpha is
 * kept.
 */
#include "backends/sdl/text_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/font_set.h"
#include "backends/sdl/sdl_handles.h"

namespace liftload {

namespace {

// Empty lines are kept: "a\n\nb" gives "a", "" and "b", and an empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) {
      return lines;
    }
    start = end + 1;
  }
}

// The coverage of a surface rendered by TTF_RenderUTF8_Blended (ARGB8888: alpha is the top
// byte of each pixel) copied into the bitmap at (left, top).
void CopyCoverage(const SDL_Surface& surface, int left, int top, TextBitmap& bitmap) {
  for (int y = 0; y < surface.h; ++y) {
    int row = top + y;
    if (row < 0 || row >= bitmap.height) {
      continue;
    }
    const auto* pixels = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                         static_cast<ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      int column = left + x;
      if (column < 0 || column >= bitmap.width) {
        continue;
      }
      auto coverage = static_cast<std::uint8_t>(pixels[x] >> 24);
      std::uint8_t& out =
          bitmap.alpha[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width) +
                       static_cast<size_t>(column)];
      // Where glyphs overlap, the stronger coverage stays, so a later piece's transparent pixels
      // cannot erase an earlier one.
      out = std::max(out, coverage);
    }
  }
}

}  // namespace

// One laid-out line. It owns its surfaces until they are copied; ascent and descent are the
// largest of its pieces and the Latin face.
struct TextRasterizer::Line {
  struct Piece {
    SdlSurfacePtr surface;
    int ascent = 0;
  };
  std::vector<Piece> pieces;
  int width = 0;
  int ascent = 0;
  int descent = 0;
  int height() const { return ascent + descent; }
};

TextRasterizer::Line TextRasterizer::LayOut(const std::string& text, int pixelSize, bool bold) {
  Line line;
  TTF_Font* latin = fonts_.Get(FontSet::LATIN, bold, pixelSize);
  if (latin != nullptr) {
    // Every line is at least as tall as the Latin face, so that line spacing stays even.
    line.ascent = TTF_FontAscent(latin);
    // SDL_ttf gives the descent as a negative number; here it is a positive distance below the
    // baseline.
    line.descent = -TTF_FontDescent(latin);
  }
  const SDL_Color white{255, 255, 255, 255};
  for (TextRun& run : fonts_.Split(text, bold, pixelSize)) {
    TTF_Font* font = fonts_.Get(run.face, bold, pixelSize);
    // A run whose font or surface is not to be had is left out and takes no width.
    if (font == nullptr) {
      continue;
    }
    SdlSurfacePtr surface(TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white));
    if (!surface) {
      continue;
    }
    int ascent = TTF_FontAscent(font);
    line.ascent = std::max(line.ascent, ascent);
    // Measured from the surface itself: one 26 pixels high with an ascent of 20 needs 6 below the
    // baseline.
    line.descent = std::max(line.descent, surface->h - ascent);
    line.width += surface->w;
    line.pieces.push_back({std::move(surface), ascent});
  }
  return line;
}

TextBitmap TextRasterizer::Rasterize(const std::string& text, int pixelSize, bool bold,
                                     float horizontalFraction) {
  std::vector<Line> lines;
  TextBitmap bitmap;
  for (const std::string& lineText : SplitLines(text)) {
    lines.push_back(LayOut(lineText, pixelSize, bold));
    bitmap.width = std::max(bitmap.width, lines.back().width);
    bitmap.height += lines.back().height();
  }
  // Lines without any surface still have height but no width, so a text of nothing but newlines
  // ends here as an empty bitmap.
  if (bitmap.width <= 0 || bitmap.height <= 0) {
    return {};
  }
  bitmap.alpha.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
  int top = 0;
  float fraction = std::clamp(horizontalFraction, 0.0f, 1.0f);
  for (const Line& line : lines) {
    // The fraction shares out the spare width: a line of 60 in a bitmap of 100 starts at 0, 20 or
    // 40 for 0, 0.5 or 1.
    int left =
        static_cast<int>(std::lround(static_cast<float>(bitmap.width - line.width) * fraction));
    for (const Line::Piece& piece : line.pieces) {
      // Runs of different faces share the line's baseline.
      CopyCoverage(*piece.surface, left, top + line.ascent - piece.ascent, bitmap);
      left += piece.surface->w;
    }
    top += line.height();
  }
  return bitmap;
}

}  // namespace liftload
