#include "backends/gl/scene_shaders.h"

namespace liftload {

// Lighting is worked out per vertex: the meshes are low-poly with flat faces (one normal per
// face corner), so per-pixel lighting would look the same and cost the software rasteriser of
// a phone-less desktop (Mesa llvmpipe) far more. Hemisphere ambient, one wrapped directional
// light and a faint rim give a soft, toy-like look.
const char* const SceneShaders::LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uUnlit;  // 1: the tint as it is (shadow blobs)

out vec4 vColor;
out vec2 vLocal;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vec4 base = aColor * aTint;
  float wrapped = clamp((dot(n, uToLight) + 0.25) / 1.25, 0.0, 1.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 toCamera = normalize(uCameraPosition - world.xyz);
  // A cube by hand: a software rasteriser makes pow() of exp2 and log2 for every vertex.
  float edge = 1.0 - clamp(dot(n, toCamera), 0.0, 1.0);
  float rim = edge * edge * edge * 0.18;
  vec3 lit = min(base.rgb * (ambient + uLightColor * wrapped) + vec3(rim), vec3(1.0));
  vColor = vec4(mix(lit, base.rgb, uUnlit), base.a);
  vLocal = aPosition.xz;
  gl_Position = uViewProjection * world;
}
)";

// Only the colour is read: an input left out here is not interpolated for every pixel.
const char* const SceneShaders::LIT_FRAGMENT = R"(
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = vColor;
}
)";

// A dark disc fading out towards its rim, drawn on a unit quad in the XZ plane. Compiled with
// LAYER_DEPTH defined it is hidden by the settled layer's depth itself (see LAYER_DEPTH_TEST).
const char* const SceneShaders::BLOB_FRAGMENT = R"(
in vec4 vColor;
in vec2 vLocal;

layout(location = 0) out vec4 fragColor;

#ifdef LAYER_DEPTH
uniform highp sampler2D uLayerDepth;
#endif

void main() {
#ifdef LAYER_DEPTH
  if (gl_FragCoord.z > texelFetch(uLayerDepth, ivec2(gl_FragCoord.xy), 0).r) {
    discard;
  }
#endif
  float r = length(vLocal) * 2.0;
  float falloff = 1.0 - smoothstep(0.35, 1.0, r);
  fragColor = vec4(vColor.rgb, vColor.a * falloff);
}
)";

// The settled layer's colour and depth put back into the window inside rectangles (two
// triangles each, corners in clip space): where a frame is drawn again over the last one, only
// there. With colour writes off the same program puts back the depth alone, which a software
// rasteriser does about twice as fast as it blits depth.
const char* const SceneShaders::LAYER_RESTORE_VERTEX = R"(
layout(location = 0) in vec2 aPosition;

void main() {
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

const char* const SceneShaders::LAYER_RESTORE_FRAGMENT = R"(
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
const char* const SceneShaders::LAYER_COLOR_VERTEX = R"(
layout(location = 0) in vec2 aPosition;

out vec2 vUV;

void main() {
  vUV = aPosition * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

const char* const SceneShaders::LAYER_COLOR_FRAGMENT = R"(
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
const char* const SceneShaders::IMPOSTOR_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;

uniform mat4 uViewProjection;

out vec2 vUV;

void main() {
  vUV = aUV;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const SceneShaders::IMPOSTOR_FRAGMENT = R"(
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
const char* const SceneShaders::LAYER_DEPTH_TEST = "#define LAYER_DEPTH\n";

}  // namespace liftload
