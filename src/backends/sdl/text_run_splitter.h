#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace liftload {

// A piece of one line of text drawn with one font face.
struct TextRun {
  std::string utf8;
  int face = 0;  // index into the faces, in order of preference

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// SDL_ttf has no font fallback: a string is cut into runs, each character going to the first
// face that has a glyph for it (face 0 when none does, which then shows its missing-glyph box).
// Spaces stay in the run they are in, so "荷物 の 重さ" is not cut at every blank. The marks of
// break points (zero-width spaces) are left out: they are neither measured nor drawn.
class TextRunSplitter {
 public:
  using Coverage = std::function<bool(int face, char32_t codepoint)>;

  static std::vector<TextRun> Split(std::string_view utf8, int faceCount, const Coverage& covers);
};

}  // namespace liftload
