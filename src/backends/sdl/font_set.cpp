/*
 * Locates the font files, opens each face on first use and tells which face can draw a character.
 * Open or Shared makes the set; after that Split asks Get for a face whenever it checks a glyph,
 * and Get keeps the opened fonts in a map keyed by face and weight. One font serves all sizes, so
 * a pointer from Get has the size of the latest Get for that face and weight, and callers ask
 * again before each use.
 */
#include "backends/sdl/font_set.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace liftload {

namespace {

constexpr int MIN_PIXELS = 4;
constexpr int MAX_PIXELS = 512;

// The error_code overload makes an unreadable path count as missing instead of throwing.
bool Exists(const FontFile& font) {
  std::error_code error;
  return std::filesystem::is_regular_file(font.path, error);
}

}  // namespace

FontFile FontSet::LatinRegular() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"};
}

FontFile FontSet::LatinBold() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"};
}

FontFile FontSet::Japanese() {
  return {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "fonts-ipafont-gothic"};
}

std::string FontSet::MissingMessage(const FontFile& font) {
  return fmt::format(
      "font file missing: {} (install the Debian package {}, e.g. with scripts/setup)", font.path,
      font.package);
}

std::unique_ptr<FontSet> FontSet::Open(std::string& whyNot, std::vector<std::string>& warnings) {
  // Checked before TTF_Init, so that giving up here leaves nothing to shut down.
  if (!Exists(LatinRegular())) {
    whyNot = MissingMessage(LatinRegular());
    return nullptr;
  }
  if (TTF_Init() != 0) {
    whyNot = fmt::format("SDL_ttf does not start: {}", TTF_GetError());
    return nullptr;
  }
  std::string regular = LatinRegular().path;
  std::string bold = regular;
  std::string japanese = regular;
  if (Exists(LatinBold())) {
    bold = LatinBold().path;
  } else {
    warnings.push_back(MissingMessage(LatinBold()));
  }
  if (Exists(Japanese())) {
    japanese = Japanese().path;
  } else {
    warnings.push_back(MissingMessage(Japanese()));
  }
  auto set = std::unique_ptr<FontSet>(new FontSet(regular, bold, japanese));
  set->warnings_ = warnings;
  return set;
}

std::shared_ptr<FontSet> FontSet::Shared(std::string& whyNot, std::vector<std::string>& warnings) {
  // Asked for on the main thread only, like every use of the fonts.
  static std::weak_ptr<FontSet> shared;
  if (std::shared_ptr<FontSet> set = shared.lock()) {
    warnings.insert(warnings.end(), set->warnings_.begin(), set->warnings_.end());
    return set;
  }
  // A fresh list, so that the set remembers only the warnings of its own opening and not what the
  // caller had gathered before.
  std::vector<std::string> found;
  std::shared_ptr<FontSet> set = Open(whyNot, found);
  warnings.insert(warnings.end(), found.begin(), found.end());
  shared = set;
  return set;
}

FontSet::FontSet(std::string regular, std::string bold, std::string japanese)
    : regular_(std::move(regular)), bold_(std::move(bold)), japanese_(std::move(japanese)) {}

FontSet::~FontSet() {
  // The fonts must be closed while SDL_ttf still runs.
  open_.clear();
  TTF_Quit();
}

TTF_Font* FontSet::Get(int face, bool bold, int pixelSize) {
  pixelSize = std::clamp(pixelSize, MIN_PIXELS, MAX_PIXELS);
  auto key = std::make_pair(face, bold);
  auto found = open_.find(key);
  // A font that fails to open is stored as well, so later calls get nullptr without trying the
  // file again.
  if (found == open_.end()) {
    found = open_.emplace(key, Open(face, bold, pixelSize)).first;
  }
  SizedFont& sized = found->second;
  if (sized.font && sized.pixelSize != pixelSize) {
    // Every caller asks for the size it is about to use, so one face serves every size.
    if (TTF_SetFontSize(sized.font.get(), pixelSize) != 0) {
      return nullptr;
    }
    sized.pixelSize = pixelSize;
  }
  return sized.font.get();
}

FontSet::SizedFont FontSet::Open(int face, bool bold, int pixelSize) const {
  // Japanese has one file for both weights, yet each weight gets its own font object, so the bold
  // style set below does not reach the regular one.
  const std::string& path = face == JAPANESE ? japanese_ : (bold ? bold_ : regular_);
  TtfFontPtr font(TTF_OpenFont(path.c_str(), pixelSize));
  if (font && face == JAPANESE && bold) {
    // IPAGothic has no bold cut; SDL_ttf emboldens the outlines instead.
    TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
  }
  return {std::move(font), pixelSize};
}

std::vector<TextRun> FontSet::Split(std::string_view line, bool bold, int pixelSize) {
  return TextRunSplitter::Split(line, FACE_COUNT, [&](int face, char32_t c) {
    TTF_Font* font = Get(face, bold, pixelSize);
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
  });
}

}  // namespace liftload
