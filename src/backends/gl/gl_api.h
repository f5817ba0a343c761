#pragma once

// Mesa's libGL exports every core entry point, so prototypes are enough on the desktop; a phone
// or browser front end would include its GLES 3 header here instead.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
