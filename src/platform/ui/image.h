#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace liftload {

// A filled rectangle in its colour, optionally with rounded corners.
class Image : public Graphic {
 public:
  std::string sprite;         // which picture the image stands for (one per language); drawn plain
  float cornerRadius = 0.0f;  // canvas units; rounded panels and buttons
};

}  // namespace liftload
