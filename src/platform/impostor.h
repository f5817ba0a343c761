#pragma once

#include "platform/component.h"

namespace liftload {

// Lets a renderer draw this object and every mesh renderer under it as one picture made
// beforehand from the same meshes, while the whole stands upright and looks shorter than
// `below` of the screen's height. A crowd of small people is then a handful of textured
// squares instead of a hundred thousand tiny triangles, which a software rasteriser pays for
// one by one. Data only: the headless device ignores it, the desktop device keeps the
// pictures (one for each side the object is seen from) and falls back to the meshes whenever
// the object tilts, fades or grows.
class Impostor : public Component {
 public:
  Impostor() = default;
  explicit Impostor(float below) : below(below) {}

  float below = 0.0f;  // of the screen's height, 0..1
};

}  // namespace liftload
