#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace liftload {

// A filled rectangle, optionally with rounded corners, or a picture tinted by its colour.
class Image : public Graphic {
 public:
  std::string sprite;         // picture id; empty: a plain filled rectangle
  float cornerRadius = 0.0f;  // canvas units; rounded panels and buttons
};

}  // namespace liftload
