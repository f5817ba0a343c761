#pragma once

// Mesa's libGL exports every core entry point, so prototypes are enough on the desktop; a phone
// or browser front end would include its GLES 3 header here instead.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// The few desktop names the renderer uses, in OpenGL ES 3.0's (WebGL 2's) words.
#ifndef APIENTRY
#define APIENTRY
#endif
#define GL_BACK_LEFT GL_BACK
inline void glClearDepth(double depth) {
  glClearDepthf(static_cast<float>(depth));
}
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif
