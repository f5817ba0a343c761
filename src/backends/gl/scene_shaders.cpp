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
// LAYER_DEPTH defined (by the software frame cache, CacheShaders::LAYER_DEPTH_TEST) it is hidden
// by the settled layer's depth itself.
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

}  // namespace liftload
