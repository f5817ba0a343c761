/*
 * Walks the decoded characters once, extending the last run while the face stays the same and
 * starting a new one when it changes.
 */
#include "backends/sdl/text_run_splitter.h"

#include "platform/ui/text_fitter.h"
#include "platform/ui/utf8.h"

namespace liftload {

namespace {

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

int FaceFor(char32_t c, int faceCount, const TextRunSplitter::Coverage& covers) {
  for (int face = 0; face < faceCount; ++face) {
    if (covers(face, c)) {
      return face;
    }
  }
  return 0;
}

}  // namespace

std::vector<TextRun> TextRunSplitter::Split(std::string_view utf8, int faceCount,
                                            const Coverage& covers) {
  std::vector<TextRun> runs;
  for (char32_t c : Utf8::Decode(utf8)) {
    if (c == TextFitter::BREAK_MARK) {
      continue;  // marks where a line may break, and takes no room
    }
    // A blank stays only if the run's face covers it; otherwise, or at the start of the text, it
    // is given a face like any other character.
    bool keepsRun = !runs.empty() && IsBlank(c) && covers(runs.back().face, c);
    int face = keepsRun ? runs.back().face : FaceFor(c, faceCount, covers);
    if (runs.empty() || runs.back().face != face) {
      runs.push_back({"", face});
    }
    runs.back().utf8 += Utf8::Encode(std::u32string_view(&c, 1));
  }
  return runs;
}

}  // namespace liftload
