#include "backends/sdl/text_run_splitter.h"

namespace liftload {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  return 0;
}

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

std::u32string TextRunSplitter::DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    int length = SequenceLength(lead);
    bool complete = length > 0 && i + static_cast<size_t>(length) <= utf8.size();
    for (int k = 1; complete && k < length; ++k) {
      complete = IsContinuation(static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]));
    }
    if (!complete) {
      out.push_back(REPLACEMENT);
      ++i;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    }
    bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    out.push_back(overlong || surrogate || c > 0x10FFFF ? REPLACEMENT : c);
    i += static_cast<size_t>(length);
  }
  return out;
}

void TextRunSplitter::AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::vector<TextRun> TextRunSplitter::Split(std::string_view utf8, int faceCount,
                                            const Coverage& covers) {
  std::vector<TextRun> runs;
  for (char32_t c : DecodeUtf8(utf8)) {
    bool keepsRun = !runs.empty() && IsBlank(c) && covers(runs.back().face, c);
    int face = keepsRun ? runs.back().face : FaceFor(c, faceCount, covers);
    if (runs.empty() || runs.back().face != face) {
      runs.push_back({"", face});
    }
    AppendUtf8(c, runs.back().utf8);
  }
  return runs;
}

}  // namespace liftload
