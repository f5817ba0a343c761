#include "platform/ui/text_layout.h"

namespace liftload {

std::string TextLayout::Joined() const {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      out += '\n';
    }
    out += lines[i];
  }
  return out;
}

}  // namespace liftload
