#include "backends/gl/ui_shaders.h"

namespace liftload {

const char* const UiShaders::VERTEX = R"(
layout(location = 0) in vec2 aPosition;  // screen pixels, origin top-left
layout(location = 1) in vec2 aLocal;     // pixels from the quad's centre, y up
layout(location = 2) in vec2 aHalfSize;  // pixels
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUV;
layout(location = 5) in vec4 aShape;     // shape id, corner radius, inset, edge softness (px)

uniform vec2 uScreenSize;

out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vColor;
out vec2 vUV;
out vec4 vShape;

// Quads of the flat program share edges with quads of this one; the same corners must land on
// exactly the same screen positions in both, or pixels along a shared edge would be drawn twice
// or not at all.
invariant gl_Position;

void main() {
  vLocal = aLocal;
  vHalfSize = aHalfSize;
  vColor = aColor;
  vUV = aUV;
  vShape = aShape;
  vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Rounded rectangles and their soft shadows in one formula without branches, because a
// software rasteriser runs every branch of a shader for every pixel: coverage is a rounded box
// inset by aShape.z and softened over aShape.w pixels (1 for a crisp anti-aliased edge, the
// blur for a shadow).
const char* const UiShaders::BASIC_FRAGMENT = R"(
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vColor;
in vec4 vShape;

layout(location = 0) out vec4 fragColor;

void main() {
  vec2 b = vHalfSize - vec2(vShape.z);
  float r = min(vShape.y, min(b.x, b.y));
  vec2 q = abs(vLocal) - b + r;
  float d = min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
  float edge = clamp(0.5 - d / vShape.w, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

// The certainly covered middle of a rounded rectangle: the colour and nothing else to work out.
const char* const UiShaders::FLAT_VERTEX = R"(
layout(location = 0) in vec2 aPosition;  // screen pixels, origin top-left
layout(location = 3) in vec4 aColor;

uniform vec2 uScreenSize;

// One colour over the whole quad: nothing to interpolate.
flat out vec4 vColor;

// As in VERTEX, whose quads these share edges with.
invariant gl_Position;

void main() {
  vColor = aColor;
  vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

const char* const UiShaders::FLAT_FRAGMENT = R"(
flat in vec4 vColor;

layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = vColor;
}
)";

// Text: the glyphs' coverage (red channel of the text's texture) times the colour. A program of
// its own, so that neither text nor shapes pay for the other's work on every pixel. A text is
// drawn at whole pixels, one texel to a pixel, so the texel under the pixel is read as it is,
// without the work of filtering; where there is no glyph, nothing is blended at all.
const char* const UiShaders::TEXT_FRAGMENT = R"(
in vec4 vColor;
in vec2 vUV;

uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColor;

void main() {
  float coverage = texelFetch(uTexture, ivec2(vUV * vec2(textureSize(uTexture, 0))), 0).r;
  if (coverage <= 0.0) {
    discard;
  }
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Text sampled through the texture's filter, the plain way TEXT_FRAGMENT must match.
const char* const UiShaders::FILTERED_TEXT_FRAGMENT = R"(
in vec4 vColor;
in vec2 vUV;

uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColor;

void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).r);
}
)";

}  // namespace liftload
