#include "backends/gl/cache_shaders.h"

namespace liftload {

// The settled layer's colour and depth put back into the window inside rectangles (two
// triangles each, corners in clip space): where a frame is drawn again over the last one, only
// there. With colour writes off the same program puts back the depth alone, which a software
// rasteriser does about twice as fast as it blits depth.
const char* const CacheShaders::LAYER_RESTORE_VERTEX = R"(
layout(location = 0) in vec2 aPosition;

void main() {
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

const char* const CacheShaders::LAYER_RESTORE_FRAGMENT = R"(
uniform sampler2D uColor;
uniform highp sampler2D uDepth;

layout(location = 0) out vec4 fragColor;

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  fragColor = texelFetch(uColor, pixel, 0);
  gl_FragDepth = texelFetch(uDepth, pixel, 0).r;
}
)";

// The settled layer's colour alone put back inside rectangles, where the window's depth still
// holds the layer's. The colour is read through an interpolated coordinate at the pixels'
// centres with nearest filtering, the form of a plain copy, which a software rasteriser does
// faster than a fetch at gl_FragCoord.
const char* const CacheShaders::LAYER_COLOR_VERTEX = R"(
layout(location = 0) in vec2 aPosition;

out vec2 vUV;

void main() {
  vUV = aPosition * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

const char* const CacheShaders::LAYER_COLOR_FRAGMENT = R"(
uniform sampler2D uColor;

in vec2 vUV;

layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = texture(uColor, vUV);
}
)";

// Impostors: squares in the world showing a picture of an object, read texel by texel (a picture
// is drawn at about the size it is shown, and its texels are either the object's or empty).
// Compiled with LAYER_DEPTH defined, the settled layer's depth hides them (see
// LAYER_DEPTH_TEST).
const char* const CacheShaders::IMPOSTOR_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;

uniform mat4 uViewProjection;

out vec2 vUV;

void main() {
  vUV = aUV;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const CacheShaders::IMPOSTOR_FRAGMENT = R"(
in vec2 vUV;

uniform sampler2D uPictures;
#ifdef LAYER_DEPTH
uniform highp sampler2D uLayerDepth;
#endif

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 texel = texture(uPictures, vUV);
  if (texel.a < 0.5) {
    discard;
  }
#ifdef LAYER_DEPTH
  if (gl_FragCoord.z > texelFetch(uLayerDepth, ivec2(gl_FragCoord.xy), 0).r) {
    discard;
  }
#endif
  fragColor = texel;
}
)";

// Put in front of a fragment shader body: what stands in the settled layer hides the fragment
// through the layer's depth texture, so that the window's depth need not be copied back under
// everything drawn over the layer.
const char* const CacheShaders::LAYER_DEPTH_TEST = "#define LAYER_DEPTH\n";

}  // namespace liftload
