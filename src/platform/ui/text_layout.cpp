/*
 * Joins lines with a newline only between neighbours, so "A" and "B" give "A\nB" and no lines give
 * "".
 */
#include "platform/ui/text_layout.h"

namespace liftload {

std::string TextLayout::Joined() const {
  std::string out;
  JoinInto(out);
  return out;
}

void TextLayout::JoinInto(std::string& out) const {
  out.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      out += '\n';
    }
    out += lines[i];
  }
}

}  // namespace liftload
