#include "backends/sdl/ui_shaders.h"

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

// The pictures, one program each: the source is compiled with "#define PICTURE n" (a UiShape
// value) in front, so that each program holds only its own picture. Distance functions after
// Inigo Quilez's 2D collection; negative inside.
const char* const UiShaders::PICTURE_FRAGMENT = R"(
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vColor;
in vec2 vUV;
in vec4 vShape;

layout(location = 0) out vec4 fragColor;

float sdRoundBox(vec2 p, vec2 b, float r) {
  r = min(r, min(b.x, b.y));
  vec2 q = abs(p) - b + r;
  return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a;
  vec2 ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}

float sdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float sdTrapezoid(vec2 p, float r1, float r2, float he) {
  vec2 k1 = vec2(r2, he);
  vec2 k2 = vec2(r2 - r1, 2.0 * he);
  p.x = abs(p.x);
  vec2 ca = vec2(p.x - min(p.x, (p.y < 0.0) ? r1 : r2), abs(p.y) - he);
  vec2 cb = p - k1 + k2 * clamp(dot(k1 - p, k2) / dot(k2, k2), 0.0, 1.0);
  float s = (cb.x < 0.0 && ca.y < 0.0) ? -1.0 : 1.0;
  return s * sqrt(min(dot(ca, ca), dot(cb, cb)));
}

float sdTriangle(vec2 p, float r) {
  const float k = 1.7320508;
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) {
    p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  }
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}

// Pictures are drawn in units where the half side of the square is 1; gPixels is pixels per unit.
float gPixels;
vec4 gPaint;  // premultiplied

void paint(vec3 color, float alpha, float d) {
  float a = clamp(0.5 - d * gPixels, 0.0, 1.0) * alpha;
  gPaint = vec4(color * a, a) + gPaint * (1.0 - a);
}

void cut(float d) {
  gPaint *= clamp(0.5 + d * gPixels, 0.0, 1.0);
}

void coin(vec2 p) {
  paint(vec3(0.80, 0.52, 0.08), 1.0, length(p) - 0.96);
  paint(vec3(1.00, 0.78, 0.22), 1.0, length(p - vec2(0.0, 0.04)) - 0.80);
  paint(vec3(0.88, 0.60, 0.12), 1.0, abs(length(p - vec2(0.0, 0.04)) - 0.60) - 0.05);
  paint(vec3(0.90, 0.62, 0.12), 1.0, sdStar5(p - vec2(0.0, 0.0), 0.36, 0.48) - 0.02);
  paint(vec3(1.0), 0.45, length((p - vec2(-0.38, 0.42)) * vec2(1.0, 1.6)) - 0.16);
}

void star(vec2 p) {
  paint(vec3(0.93, 0.60, 0.10), 1.0, sdStar5(p - vec2(0.0, -0.06), 0.92, 0.46) - 0.05);
  paint(vec3(1.00, 0.80, 0.26), 1.0, sdStar5(p - vec2(0.0, -0.04), 0.70, 0.46) - 0.03);
}

void bulb(vec2 p) {
  paint(vec3(1.00, 0.84, 0.30), 1.0, length(p - vec2(0.0, 0.24)) - 0.60);
  paint(vec3(1.00, 0.84, 0.30), 1.0, sdTrapezoid(p - vec2(0.0, -0.30), 0.24, 0.40, 0.22));
  paint(vec3(0.58, 0.62, 0.70), 1.0, sdRoundBox(p - vec2(0.0, -0.62), vec2(0.26, 0.12), 0.06));
  paint(vec3(0.44, 0.48, 0.56), 1.0, sdRoundBox(p - vec2(0.0, -0.84), vec2(0.15, 0.08), 0.06));
  paint(vec3(1.0), 0.7, length(p - vec2(-0.22, 0.44)) - 0.13);
}

void speaker(vec2 p, bool off) {
  paint(vec3(1.0), 1.0, sdRoundBox(p - vec2(-0.58, 0.0), vec2(0.16, 0.24), 0.05));
  paint(vec3(1.0), 1.0, sdTrapezoid(vec2(p.y, p.x + 0.20), 0.24, 0.58, 0.22) - 0.02);
  if (off) {
    float x1 = sdSegment(p, vec2(0.30, -0.28), vec2(0.84, 0.28));
    float x2 = sdSegment(p, vec2(0.30, 0.28), vec2(0.84, -0.28));
    paint(vec3(1.0), 1.0, min(x1, x2) - 0.08);
    return;
  }
  vec2 q = p - vec2(0.02, 0.0);
  float sector = abs(q.y) * 1.15 - q.x;
  paint(vec3(1.0), 1.0, max(abs(length(q) - 0.42) - 0.07, sector));
  paint(vec3(1.0), 1.0, max(abs(length(q) - 0.74) - 0.07, sector));
}

void lock(vec2 p) {
  vec2 q = p - vec2(0.0, 0.22);
  float ring = max(abs(length(q) - 0.36) - 0.10, -q.y);
  float legs = min(sdSegment(p, vec2(-0.36, 0.22), vec2(-0.36, -0.1)),
                   sdSegment(p, vec2(0.36, 0.22), vec2(0.36, -0.1))) - 0.10;
  paint(vec3(1.0), 1.0, min(ring, legs));
  paint(vec3(1.0), 1.0, sdRoundBox(p - vec2(0.0, -0.36), vec2(0.62, 0.48), 0.14));
  float hole = min(length(p - vec2(0.0, -0.28)) - 0.12,
                   sdRoundBox(p - vec2(0.0, -0.48), vec2(0.05, 0.16), 0.04));
  cut(hole);
}

void chevron(vec2 p) {
  float d = min(sdSegment(p, vec2(0.22, 0.58), vec2(-0.30, 0.0)),
                sdSegment(p, vec2(-0.30, 0.0), vec2(0.22, -0.58)));
  paint(vec3(1.0), 1.0, d - 0.15);
}

void picture(vec2 p) {
#if PICTURE == 10
  coin(p);
#elif PICTURE == 11
  paint(vec3(1.0), 1.0, min(sdRoundBox(p - vec2(-0.32, 0.0), vec2(0.16, 0.64), 0.08),
                            sdRoundBox(p - vec2(0.32, 0.0), vec2(0.16, 0.64), 0.08)));
#elif PICTURE == 12
  bulb(p);
#elif PICTURE == 13
  speaker(p, false);
#elif PICTURE == 14
  speaker(p, true);
#elif PICTURE == 15
  lock(p);
#elif PICTURE == 16
  star(p);
#elif PICTURE == 17
  chevron(p);
#elif PICTURE == 18
  chevron(vec2(-p.x, p.y));
#elif PICTURE == 19
  float d = min(sdSegment(p, vec2(-0.58, 0.02), vec2(-0.18, -0.40)),
                sdSegment(p, vec2(-0.18, -0.40), vec2(0.62, 0.46)));
  paint(vec3(1.0), 1.0, d - 0.14);
#elif PICTURE == 20
  float d = min(sdSegment(p, vec2(-0.5, -0.5), vec2(0.5, 0.5)),
                sdSegment(p, vec2(-0.5, 0.5), vec2(0.5, -0.5)));
  paint(vec3(1.0), 1.0, d - 0.13);
#elif PICTURE == 21
  paint(vec3(1.0), 1.0, length(p) - 0.94);
#else
  paint(vec3(1.0), 1.0, sdTriangle(vec2(-p.y, p.x + 0.08), 0.62) - 0.08);
#endif
}

void main() {
  float side = min(vHalfSize.x, vHalfSize.y);
  gPixels = side;
  gPaint = vec4(0.0);
  picture(vLocal / side);
  if (gPaint.a <= 0.0) {
    discard;
  }
  fragColor = vec4(gPaint.rgb / gPaint.a, gPaint.a) * vColor;
}
)";

}  // namespace liftload
