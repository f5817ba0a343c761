#pragma once

namespace liftload {

// GLSL bodies of the plain path's scene shaders (the frame cache's are CacheShaders), without a
// #version line (ShaderProgram adds the desktop or ES one). Only what GLSL ES 3.00 also accepts:
// explicit attribute locations, in/out, one fragment output, no texture-less derivatives beyond
// fwidth.
struct SceneShaders {
  static const char* const LIT_VERTEX;
  static const char* const LIT_FRAGMENT;
  static const char* const BLOB_FRAGMENT;
};

}  // namespace liftload
