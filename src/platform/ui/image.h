#pragma once

#include <optional>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_shadow.h"

namespace liftload {

// A filled rectangle in its colour, optionally with rounded corners.
class Image : public Graphic {
 public:
  std::string sprite;         // which picture the image stands for (one per language); drawn plain
  float cornerRadius = 0.0f;  // canvas units; rounded panels and buttons
  // Raised panels and buttons cast one (canvas units). While the image is drawn see-through (a
  // panel fading, the face of an unpressable button) it casts none: it would show through.
  std::optional<UiShadow> shadow;
};

}  // namespace liftload
