#include "platform/ui/text.h"

namespace liftload {

Text::Text() {
  raycastTarget = false;
  color = {0.2f, 0.2f, 0.2f, 1.0f};
}

}  // namespace liftload
