#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/sdl_handles.h"
#include "backends/sdl/text_run_splitter.h"

namespace liftload {

// A font file the game draws text with, and the Debian package that installs it.
struct FontFile {
  std::string path;
  std::string package;
};

// The faces text is drawn with: DejaVu Sans (regular and bold) for Latin text and IPAGothic for
// the Japanese glyphs DejaVu lacks. Each is opened once and set to the pixel size asked for
// (SDL_ttf's points at 72 dpi): a face opened at every size the screens use would keep its own
// tables, glyph cache and shaping font for each, some 200 kB apiece.
class FontSet {
 public:
  static constexpr int LATIN = 0;
  static constexpr int JAPANESE = 1;
  static constexpr int FACE_COUNT = 2;

  static FontFile LatinRegular();
  static FontFile LatinBold();
  static FontFile Japanese();
  // "font file missing: PATH (install the Debian package PACKAGE, e.g. with scripts/setup)"
  static std::string MissingMessage(const FontFile& font);

  // Starts SDL_ttf and checks the files. Without the Latin font there is no text at all, so
  // that fails (nullptr, whyNot says which package to install); a missing bold or Japanese
  // font is reported in `warnings` and replaced by the regular Latin font.
  static std::unique_ptr<FontSet> Open(std::string& whyNot, std::vector<std::string>& warnings);
  // The same, shared: while one holder keeps it, every other ask gets the same set (and its
  // warnings again), so that the UI's measurer and the window's texts open each face at each
  // size once between them.
  static std::shared_ptr<FontSet> Shared(std::string& whyNot, std::vector<std::string>& warnings);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The face set to a pixel size, opened on first use; nullptr when SDL_ttf cannot open it. The
  // face stays at that size until the next Get of it asks for another.
  TTF_Font* Get(int face, bool bold, int pixelSize);
  // One line cut into runs by which face has each glyph.
  std::vector<TextRun> Split(std::string_view line, bool bold, int pixelSize);

 private:
  struct SizedFont {
    TtfFontPtr font;
    int pixelSize = 0;
  };

  FontSet(std::string regular, std::string bold, std::string japanese);
  SizedFont Open(int face, bool bold, int pixelSize) const;

  std::string regular_;
  std::string bold_;
  std::string japanese_;
  std::map<std::pair<int, bool>, SizedFont> open_;
  std::vector<std::string> warnings_;  // from opening the set
};

}  // namespace liftload
