#pragma once

namespace liftload {

// GLSL bodies of the software frame cache's shaders (the settled layer put back, the pictures
// of small figures, and the shadow blob hidden by the layer's depth), as SceneShaders are
// written: without a #version line, only what GLSL ES 3.00 also accepts. The blob and the
// pictures take the lit vertex shader's outputs where they say so.
struct CacheShaders {
  static const char* const LAYER_RESTORE_VERTEX;
  static const char* const LAYER_RESTORE_FRAGMENT;
  static const char* const LAYER_COLOR_VERTEX;
  static const char* const LAYER_COLOR_FRAGMENT;
  static const char* const IMPOSTOR_VERTEX;
  static const char* const IMPOSTOR_FRAGMENT;
  static const char* const LAYER_DEPTH_TEST;
};

}  // namespace liftload
