/*
 * Fills marks from left to right, resuming after the inserted value so that a mark inside it
 * cannot loop.
 */
#include "platform/placeholder.h"

namespace liftload {

std::string Placeholder::Replace(std::string text, const std::string& value) {
  const std::string mark = MARK;
  for (size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + value.size())) {
    text.replace(at, mark.size(), value);
  }
  return text;
}

}  // namespace liftload
