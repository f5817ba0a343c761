#include "content/character_models.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "content/mesh_library.h"
#include "content/palette.h"
#include "platform/box_collider.h"
#include "platform/game_object.h"
#include "platform/impostor.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"

namespace liftload {

namespace {

// ---- proportions --------------------------------------------------------------------------

// The shape of one weight class in world units: feet at y = 0, face towards +Z while the parts
// are put together. Heads are big (a third of the height) so that people read well from the
// high camera; the heavier classes get wider, deeper and rounder, not taller.
struct Build {
  float legHeight;
  float torsoHeight;
  float torsoWidth;
  float torsoDepth;
  float headRadius;
  float armRadius;
  float legRadius;
  float belly;  // how far the belly bulges in front of the chest
};

constexpr std::array<Build, CharacterModels::WEIGHT_CLASSES> BUILDS = {{
    {0.20f, 0.22f, 0.250f, 0.18f, 0.180f, 0.045f, 0.055f, 0.00f},  // 20-40 kg: children
    {0.28f, 0.27f, 0.265f, 0.19f, 0.190f, 0.048f, 0.058f, 0.00f},  // 40-50: teenagers
    {0.32f, 0.29f, 0.300f, 0.21f, 0.195f, 0.050f, 0.062f, 0.00f},  // 50-60
    {0.32f, 0.30f, 0.325f, 0.23f, 0.200f, 0.054f, 0.068f, 0.02f},  // 60-70
    {0.31f, 0.31f, 0.350f, 0.26f, 0.200f, 0.058f, 0.074f, 0.04f},  // 70-80
    {0.30f, 0.32f, 0.380f, 0.30f, 0.205f, 0.064f, 0.082f, 0.06f},  // 80-100
    {0.29f, 0.33f, 0.410f, 0.34f, 0.210f, 0.069f, 0.090f, 0.08f},  // 100-120
    {0.28f, 0.34f, 0.440f, 0.38f, 0.215f, 0.074f, 0.098f, 0.10f},  // 120-150
}};

// Points the parts hang from, derived from a build.
struct Figure {
  explicit Figure(const Build& b)
      : build(b),
        hipY(b.legHeight),
        shoulderY(b.legHeight + b.torsoHeight),
        headR(b.headRadius),
        headY(b.legHeight + b.torsoHeight + b.headRadius * 0.85f),
        halfW(b.torsoWidth * 0.5f),
        halfD(b.torsoDepth * 0.5f),
        front(b.torsoDepth * 0.5f + b.belly),
        armX(b.torsoWidth * 0.5f + b.armRadius * 0.6f),
        legX(std::max(b.legRadius * 1.1f, b.torsoWidth * 0.22f)) {}

  Build build;
  float hipY;
  float shoulderY;
  float headR;
  float headY;
  float halfW;
  float halfD;
  float front;  // z of the chest or belly front
  float armX;
  float legX;
};

// ---- looks ------------------------------------------------------------------------------

enum class Hair { None, Short, Long, Pigtails, Ponytail, Bun, Bowl, Spiky, Curly, Topknot, Swept };
enum class Legwear { Trousers, Shorts, Tights };
enum class Sleeves { Long, Short, Bare };

// A model mesh put together from closed convex parts (balls, boxes, tubes, limbs), each
// part a run of the mesh's triangles, so that the faces one part buries inside another can
// be found and left out (HideBuried).
struct Parts {
  Mesh mesh;
  std::vector<std::size_t> starts;  // where every part's indices begin
  // The tolerances below are multiplied by this: 1 for the model as a stage shows it, more for
  // the far-off version drawn while it is small on the screen.
  float coarseness = 1.0f;

  void Add(const Mesh& part, const glm::mat4& placement, const glm::vec4& color) {
    starts.push_back(mesh.indices.size());
    mesh.Append(part, placement, color);
  }
};

struct Look;
// Adds the model's distinguishing item (hat, glasses, bag ...) to its own mesh.
using FeatureBuilder = void (*)(Parts& mesh, const Figure& figure, const Look& look);

struct Look {
  glm::vec4 skin;
  Hair hair;
  glm::vec4 hairColor;
  glm::vec4 top;
  glm::vec4 bottom;
  glm::vec4 shoes;
  Sleeves sleeves;
  Legwear legwear;
  glm::vec4 accent;  // main colour of the feature
  glm::vec4 accent2;
  FeatureBuilder feature;
};

// ---- primitives placed into a model mesh ---------------------------------------------------

// Every round part is cut into as few facets as keep its outline within a tolerance of the
// true surface, in world units. A figure one unit tall is about 65 pixels high on a 1080-wide
// screen at stage 100, so FINE lets a facet fall about a pixel inside the curve, where the
// outline shows: heads, hair, hats, limbs. ROUGH is for parts that show only in part or
// small. (The software rasteriser pays for every triangle, and with a hundred and fifty
// people on screen most of the old ones were smaller than a pixel.)
constexpr float FINE = 0.012f;
constexpr float ROUGH = 0.024f;

// How a ball or an ellipsoid is cut.
enum class Cut {
  Outline,  // its outline shows: within FINE
  InPart,   // it shows only in part (a shoe under the figure, an arm whose ends are in a
            // sleeve and a hand): within ROUGH
  Dot,      // a dot seen from the side, across its poles (an eye in the face): within ROUGH,
            // and three rings, which outline a hexagon there
  Speck,    // a speck of a few pixels (a blush, an ear, a hand, a knob): within ROUGH, and
            // from pole to pole as little as a double pyramid
};

// A limb thinner than this (a strap, a straw) is a few pixels wide, and four sides do.
constexpr float THIN = 0.035f;

const glm::quat NO_TURN{1.0f, 0.0f, 0.0f, 0.0f};

// How far the chord of a circle of this radius, cut into `pieces` around, falls inside it.
float Sag(float radius, int pieces) {
  return radius * (1.0f - std::cos(glm::pi<float>() / static_cast<float>(pieces)));
}

// The fewest pieces (least, least + 2, ... most) round a circle that keep within tolerance.
int PiecesAround(float radius, float tolerance, int least, int most) {
  int pieces = least;
  while (pieces < most && Sag(radius, pieces) > tolerance) {
    pieces += 2;
  }
  return pieces;
}

// The fewest rings from pole to pole of a capsule (least, least + 2, ... most) that keep
// within tolerance. Pole to pole is half a round, so `rings` pieces there cut like 2 * rings
// round the whole circle.
int RingsFor(float radius, float tolerance, int least, int most) {
  int rings = least;
  while (rings < most && Sag(radius, rings * 2) > tolerance) {
    rings += 2;
  }
  return rings;
}

// How far the chords fall inside an ellipse of semi-axes a (along X) and b (along Y) that
// join its points at the angles span * k / pieces (the points (a cos t, b sin t)), sampled.
float EllipseSag(float a, float b, int pieces, float span) {
  auto at = [&](float t) { return glm::vec2(a * std::cos(t), b * std::sin(t)); };
  float worst = 0.0f;
  for (int k = 0; k < pieces; ++k) {
    float t0 = span * static_cast<float>(k) / static_cast<float>(pieces);
    float t1 = span * static_cast<float>(k + 1) / static_cast<float>(pieces);
    glm::vec2 p0 = at(t0);
    glm::vec2 chord = at(t1) - p0;
    float length = std::max(glm::length(chord), 1e-9f);
    for (int i = 1; i < 8; ++i) {
      glm::vec2 off = at(t0 + (t1 - t0) * static_cast<float>(i) / 8.0f) - p0;
      worst = std::max(worst, std::abs(chord.x * off.y - chord.y * off.x) / length);
    }
  }
  return worst;
}

// A unit sphere of `segments` round its Y axis and `rings` from pole to pole, built once.
// The sphere's pole triangles that come out as slivers (their corners all but on one line
// where the rows meet at a pole) are left out: they cover nothing.
const Mesh& UnitSphere(int segments, int rings) {
  static std::map<std::pair<int, int>, Mesh> spheres;
  auto [it, fresh] = spheres.try_emplace({segments, rings});
  if (fresh) {
    Mesh sphere = Mesh::Sphere(1.0f, segments, rings);
    std::vector<std::uint32_t> kept;
    for (size_t i = 0; i + 2 < sphere.indices.size(); i += 3) {
      const glm::vec3& a = sphere.positions[sphere.indices[i]];
      glm::vec3 face = glm::cross(sphere.positions[sphere.indices[i + 1]] - a,
                                  sphere.positions[sphere.indices[i + 2]] - a);
      if (glm::dot(face, face) > 1e-8f) {
        kept.insert(kept.end(), sphere.indices.begin() + static_cast<std::ptrdiff_t>(i),
                    sphere.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
      }
    }
    sphere.indices = std::move(kept);
    it->second = std::move(sphere);
  }
  return it->second;
}

// A part is flat when its thinnest radius is under this share of the next. Its sphere has its
// poles along the thin axis, so that the full round of the equator outlines its broad side.
// Lying flat (a visor, a brim: thin along Y, seen from above) it may be as little as a double
// pyramid from pole to pole. Every other part, but a speck or a dot, keeps at least four
// rings: two would make a double pyramid of a ball, and of a part half sunk into another (a
// scarf at the chest) or seen aslant (a patch on the front) only the tip would show.
constexpr float FLAT = 0.45f;

// A unit sphere detailed for an ellipsoid of these radii along its X, Y (the poles) and Z:
// the fewest segments (6, 8, ... 12) round the equator and rings (leastRings, + 2, ... 6)
// from pole to pole that keep their chords within tolerance of the ellipsoid.
const Mesh& SphereFor(const glm::vec3& radii, int leastRings, float tolerance) {
  constexpr float ROUND = glm::two_pi<float>();
  constexpr float HALF_ROUND = glm::pi<float>();
  int segments = 6;
  while (segments < 12 && EllipseSag(radii.x, radii.z, segments, ROUND) > tolerance) {
    segments += 2;
  }
  float equator = std::max(radii.x, radii.z);
  int rings = leastRings;
  while (rings < 6 && EllipseSag(radii.y, equator, rings, HALF_ROUND) > tolerance) {
    rings += 2;
  }
  return UnitSphere(segments, rings);
}

const Mesh& UnitCylinder(int segments) {
  static std::map<int, Mesh> cylinders;
  auto [it, fresh] = cylinders.try_emplace(segments);
  if (fresh) {
    it->second = Mesh::Cylinder(1.0f, 1.0f, segments);
  }
  return it->second;
}

const Mesh& UnitCube() {
  static const Mesh cube = Mesh::Box(glm::vec3(1.0f));
  return cube;
}

glm::mat4 Place(const glm::vec3& at, const glm::vec3& scale, const glm::quat& turn) {
  return glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(turn) *
         glm::scale(glm::mat4(1.0f), scale);
}

glm::quat Turn(float x, float y, float z) {
  return QuatFromEuler({x, y, z});
}

// The turn that takes +Y onto the direction.
glm::quat UpTo(const glm::vec3& direction) {
  glm::vec3 d = glm::normalize(direction);
  float c = glm::dot(glm::vec3(0.0f, 1.0f, 0.0f), d);
  if (c > 0.9999f) {
    return NO_TURN;
  }
  if (c < -0.9999f) {
    return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
  }
  return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(glm::vec3(0, 1, 0), d)));
}

void Ellipsoid(Parts& mesh, const glm::vec3& at, const glm::vec3& radii, const glm::vec4& color,
               const glm::quat& turn = NO_TURN, Cut cut = Cut::Outline) {
  auto flatAlong = [&](int axis) {
    float next = std::min(radii[(axis + 1) % 3], radii[(axis + 2) % 3]);
    return radii[axis] < FLAT * next;
  };
  glm::vec3 own = radii;  // along the sphere's X, Y (poles), Z
  glm::quat axes = NO_TURN;
  bool lying = flatAlong(1);
  if (!lying && flatAlong(0)) {
    own = {radii.y, radii.x, radii.z};
    axes = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0.0f, 0.0f, 1.0f));  // Y onto X
  } else if (!lying && flatAlong(2)) {
    own = {radii.x, radii.z, radii.y};
    axes = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));  // Y onto Z
  }
  float tolerance = (cut == Cut::Outline ? FINE : ROUGH) * mesh.coarseness;
  int leastRings = cut == Cut::Speck || lying ? 2 : cut == Cut::Dot ? 3 : 4;
  mesh.Add(SphereFor(own, leastRings, tolerance), Place(at, own, turn * axes), color);
}

void Ball(Parts& mesh, const glm::vec3& at, float radius, const glm::vec4& color,
          Cut cut = Cut::Outline) {
  Ellipsoid(mesh, at, glm::vec3(radius), color, NO_TURN, cut);
}

void Block(Parts& mesh, const glm::vec3& at, const glm::vec3& size, const glm::vec4& color,
           const glm::quat& turn = NO_TURN) {
  mesh.Add(UnitCube(), Place(at, size, turn), color);
}

// A box with bevelled edges; a bevel too narrow to see (the sharp corner within FINE of the
// bevel) is left off. The bevel is at most half the box's thinnest side (a band round the
// torso keeps only a narrow one).
void Rounded(Parts& mesh, const glm::vec3& at, const glm::vec3& size, float radius,
             const glm::vec4& color, const glm::quat& turn = NO_TURN) {
  float bevel = std::min({radius, size.x * 0.5f, size.y * 0.5f, size.z * 0.5f});
  if (bevel * (std::sqrt(2.0f) - 1.0f) <= FINE * mesh.coarseness) {
    Block(mesh, at, size, color, turn);
    return;
  }
  mesh.Add(Mesh::RoundedBox(size, radius), Place(at, glm::vec3(1.0f), turn), color);
}

// A cylinder standing on +Y (or turned), centred on `at`.
void Disc(Parts& mesh, const glm::vec3& at, float radius, float height, const glm::vec4& color,
          const glm::quat& turn = NO_TURN) {
  mesh.Add(UnitCylinder(PiecesAround(radius, FINE * mesh.coarseness, 6, 12)),
           Place(at, {radius, height, radius}, turn), color);
}

// A rounded limb from one point to another.
void Limb(Parts& mesh, const glm::vec3& from, const glm::vec3& to, float radius,
          const glm::vec4& color, Cut cut = Cut::Outline) {
  float tolerance = (cut == Cut::Outline ? FINE : ROUGH) * mesh.coarseness;
  glm::vec3 along = to - from;
  float length = glm::length(along);
  int least = radius < THIN ? 4 : 6;
  mesh.Add(Mesh::Capsule(radius, length + radius * 2.0f, PiecesAround(radius, tolerance, least, 10),
                         RingsFor(radius, tolerance, 2, 6)),
           Place((from + to) * 0.5f, glm::vec3(1.0f), UpTo(along)), color);
}

// Both sides of a symmetric part.
template <class Part>
void Mirrored(Part part) {
  part(-1.0f);
  part(1.0f);
}

// ---- the figure --------------------------------------------------------------------------

void AddLegs(Parts& mesh, const Figure& f, const Look& look) {
  const Build& b = f.build;
  Mirrored([&](float side) {
    float x = side * f.legX;
    bool bare = look.legwear == Legwear::Shorts;
    glm::vec4 leg = bare ? look.skin : look.bottom;
    float radius = look.legwear == Legwear::Tights ? b.legRadius * 0.88f : b.legRadius;
    Disc(mesh, {x, f.hipY * 0.5f + 0.01f, 0.0f}, radius, f.hipY, leg);
    if (bare) {
      Disc(mesh, {x, f.hipY * 0.78f, 0.0f}, b.legRadius * 1.2f, f.hipY * 0.45f, look.bottom);
    }
    Ellipsoid(mesh, {x, b.legRadius * 0.6f, b.legRadius * 0.35f},
              {b.legRadius * 1.2f, b.legRadius * 0.6f, b.legRadius * 1.6f}, look.shoes, NO_TURN,
              Cut::InPart);
  });
}

void AddTorso(Parts& mesh, const Figure& f, const Look& look) {
  const Build& b = f.build;
  float radius = std::min(b.torsoWidth, b.torsoDepth) * 0.32f;
  Rounded(mesh, {0.0f, f.hipY + b.torsoHeight * 0.5f, 0.0f},
          {b.torsoWidth, b.torsoHeight + 0.02f, b.torsoDepth}, radius, look.top);
  if (b.belly > 0.0f) {
    Ellipsoid(mesh, {0.0f, f.hipY + b.torsoHeight * 0.42f, b.belly * 0.3f},
              {f.halfW * 0.94f, b.torsoHeight * 0.45f, f.halfD + b.belly * 0.7f}, look.top);
  }
  // No neck: the head sits into the torso's top, and a neck there would show no pixel.
}

void AddArms(Parts& mesh, const Figure& f, const Look& look) {
  const Build& b = f.build;
  Mirrored([&](float side) {
    glm::vec3 shoulder{side * f.armX, f.shoulderY - b.armRadius, 0.0f};
    glm::vec3 hand{side * (f.armX + 0.01f + b.belly * 0.15f), f.hipY + 0.01f, 0.01f};
    glm::vec4 arm = look.sleeves == Sleeves::Long ? look.top : look.skin;
    // Short sleeves hide both ends of the arm (in the sleeve, in the hand).
    Limb(mesh, shoulder, hand, b.armRadius, arm,
         look.sleeves == Sleeves::Short ? Cut::InPart : Cut::Outline);
    if (look.sleeves == Sleeves::Short) {
      Limb(mesh, shoulder, glm::mix(shoulder, hand, 0.3f), b.armRadius * 1.2f, look.top);
    }
    Ball(mesh, hand - glm::vec3(0.0f, b.armRadius * 0.6f, 0.0f), b.armRadius * 1.1f, look.skin,
         Cut::Speck);
  });
}

void AddEyes(Parts& mesh, const Figure& f, float inFront = 0.0f) {
  float r = f.headR;
  Mirrored([&](float side) {
    Ellipsoid(mesh, {side * 0.36f * r, f.headY - 0.05f * r, 0.9f * r + inFront},
              {0.11f * r, 0.15f * r, 0.08f * r}, Palette::INK, NO_TURN, Cut::Dot);
  });
}

void AddHead(Parts& mesh, const Figure& f, const Look& look) {
  float r = f.headR;
  Ellipsoid(mesh, {0.0f, f.headY, 0.0f}, {r, r * 0.96f, r * 0.98f}, look.skin);
  Mirrored([&](float side) {
    Ellipsoid(mesh, {side * 0.97f * r, f.headY - 0.05f * r, 0.0f}, {0.14f * r, 0.2f * r, 0.12f * r},
              look.skin, NO_TURN, Cut::Speck);
    Ellipsoid(mesh, {side * 0.58f * r, f.headY - 0.32f * r, 0.78f * r},
              {0.13f * r, 0.07f * r, 0.06f * r}, Palette::BLUSH, NO_TURN, Cut::Speck);
  });
  AddEyes(mesh, f);
}

Parts BodyMesh(const Figure& f, const Look& look, float coarseness) {
  Parts mesh;
  mesh.coarseness = coarseness;
  AddLegs(mesh, f, look);
  AddTorso(mesh, f, look);
  AddArms(mesh, f, look);
  AddHead(mesh, f, look);
  return mesh;
}

// ---- hair --------------------------------------------------------------------------------

// The cap of hair over the crown and the back of the head; the face stays clear.
void HairCap(Parts& mesh, const Figure& f, const glm::vec4& color, float size = 1.08f) {
  float r = f.headR;
  Ellipsoid(mesh, {0.0f, f.headY + 0.28f * r, -0.1f * r}, {size * r, 0.8f * r, size * r}, color);
}

Parts HairMesh(const Figure& f, const Look& look, float coarseness) {
  Parts mesh;
  mesh.coarseness = coarseness;
  float r = f.headR;
  float y = f.headY;
  const glm::vec4& c = look.hairColor;
  switch (look.hair) {
    case Hair::None:
      break;
    case Hair::Short:
      HairCap(mesh, f, c);
      break;
    case Hair::Long:
      HairCap(mesh, f, c);
      Ellipsoid(mesh, {0.0f, y - 0.4f * r, -0.55f * r}, {1.0f * r, 1.0f * r, 0.55f * r}, c);
      break;
    case Hair::Pigtails:
      HairCap(mesh, f, c);
      Mirrored([&](float side) {
        Ellipsoid(mesh, {side * 1.12f * r, y - 0.3f * r, -0.2f * r},
                  {0.3f * r, 0.55f * r, 0.3f * r}, c, Turn(0.0f, 0.0f, side * 18.0f));
      });
      break;
    case Hair::Ponytail:
      HairCap(mesh, f, c);
      Ellipsoid(mesh, {0.0f, y - 0.05f * r, -1.15f * r}, {0.3f * r, 0.75f * r, 0.3f * r}, c,
                Turn(-28.0f, 0.0f, 0.0f));
      break;
    case Hair::Bun:
      HairCap(mesh, f, c);
      Ball(mesh, {0.0f, y + 1.02f * r, -0.3f * r}, 0.42f * r, c);
      break;
    case Hair::Bowl:
      Ellipsoid(mesh, {0.0f, y + 0.2f * r, -0.02f * r}, {1.1f * r, 0.82f * r, 1.1f * r}, c);
      break;
    case Hair::Spiky:
      HairCap(mesh, f, c);
      for (int i = 0; i < 5; ++i) {
        float a = static_cast<float>(i - 2) * 24.0f;
        Block(mesh, {std::sin(glm::radians(a)) * 0.55f * r, y + 0.95f * r, -0.15f * r},
              {0.28f * r, 0.55f * r, 0.28f * r}, c, Turn(-15.0f, 45.0f, -a));
      }
      break;
    case Hair::Curly:
      HairCap(mesh, f, c, 1.05f);
      for (int i = 0; i < 8; ++i) {
        float a = glm::radians(static_cast<float>(i) * 45.0f);
        Ball(mesh, {std::cos(a) * 0.8f * r, y + 0.6f * r, std::sin(a) * 0.75f * r - 0.15f * r},
             0.36f * r, c);
      }
      Ball(mesh, {0.0f, y + 0.95f * r, -0.1f * r}, 0.45f * r, c);
      break;
    case Hair::Topknot:
      HairCap(mesh, f, c, 1.04f);
      Ellipsoid(mesh, {0.0f, y + 1.02f * r, 0.05f * r}, {0.22f * r, 0.2f * r, 0.5f * r}, c);
      break;
    case Hair::Swept:
      HairCap(mesh, f, c);
      Ellipsoid(mesh, {0.25f * r, y + 0.82f * r, 0.45f * r}, {0.62f * r, 0.3f * r, 0.48f * r}, c,
                Turn(0.0f, 0.0f, -12.0f));
      break;
  }
  return mesh;
}

// ---- shared pieces of features ---------------------------------------------------------------

// A dome over the head (caps, helmets, hoods).
void Dome(Parts& mesh, const Figure& f, const glm::vec3& scale, float lift,
          const glm::vec4& color) {
  float r = f.headR;
  Ellipsoid(mesh, {0.0f, f.headY + lift * r, -0.03f * r}, scale * r, color);
}

// A peak in front of a cap.
void Visor(Parts& mesh, const Figure& f, float lift, float reach, const glm::vec4& color) {
  float r = f.headR;
  Ellipsoid(mesh, {0.0f, f.headY + lift * r, reach * r}, {0.8f * r, 0.07f * r, 0.6f * r}, color,
            Turn(-8.0f, 0.0f, 0.0f));
}

void Glasses(Parts& mesh, const Figure& f, const glm::vec4& frame, bool round) {
  float r = f.headR;
  float y = f.headY - 0.05f * r;
  glm::quat facing = Turn(90.0f, 0.0f, 0.0f);
  Mirrored([&](float side) {
    glm::vec3 at{side * 0.38f * r, y, 0.98f * r};
    if (round) {
      Disc(mesh, at, 0.3f * r, 0.05f * r, frame, facing);
      Disc(mesh, at + glm::vec3(0, 0, 0.02f * r), 0.22f * r, 0.04f * r, Palette::WINDOW, facing);
    } else {
      Block(mesh, at, {0.52f * r, 0.36f * r, 0.05f * r}, frame);
      Block(mesh, at + glm::vec3(0, 0, 0.02f * r), {0.4f * r, 0.24f * r, 0.04f * r},
            Palette::WINDOW);
    }
    Block(mesh, {side * 0.9f * r, y + 0.05f * r, 0.45f * r}, {0.05f * r, 0.06f * r, 0.9f * r},
          frame);
  });
  Block(mesh, {0.0f, y + 0.04f * r, 1.0f * r}, {0.22f * r, 0.06f * r, 0.05f * r}, frame);
}

void Beret(Parts& mesh, const Figure& f, const glm::vec4& color, float tilt) {
  float r = f.headR;
  Ellipsoid(mesh, {tilt * 0.012f * r, f.headY + 0.78f * r, -0.05f * r},
            {1.08f * r, 0.3f * r, 1.0f * r}, color, Turn(0.0f, 0.0f, -tilt));
  Ball(mesh, {tilt * 0.02f * r, f.headY + 1.05f * r, -0.05f * r}, 0.1f * r, color, Cut::Speck);
}

// A bib apron from the chest down to the knees, with its neck strap.
void Apron(Parts& mesh, const Figure& f, const glm::vec4& color, const glm::vec4& pocket) {
  const Build& b = f.build;
  float top = f.shoulderY - b.torsoHeight * 0.2f;
  float bottom = f.hipY * 0.45f;
  Rounded(mesh, {0.0f, (top + bottom) * 0.5f, f.front + 0.01f},
          {b.torsoWidth * 0.8f, top - bottom, 0.03f}, 0.012f, color);
  Block(mesh, {0.0f, f.hipY - 0.05f, f.front + 0.03f}, {b.torsoWidth * 0.4f, 0.08f, 0.02f}, pocket);
  Mirrored([&](float side) {
    Block(mesh, {side * f.halfW * 0.5f, f.shoulderY, 0.0f}, {0.025f, 0.03f, b.torsoDepth + 0.02f},
          color);
  });
}

// Bands around the torso (jerseys, reflective stripes).
void Bands(Parts& mesh, const Figure& f, const glm::vec4& color, int count, float height) {
  const Build& b = f.build;
  for (int i = 0; i < count; ++i) {
    float y = f.hipY + b.torsoHeight * (0.2f + 0.6f * static_cast<float>(i) /
                                                   static_cast<float>(std::max(count - 1, 1)));
    float radius = std::min(b.torsoWidth, b.torsoDepth) * 0.32f;
    Rounded(mesh, {0.0f, y, b.belly * 0.2f},
            {b.torsoWidth + 0.016f, height, b.torsoDepth + b.belly * 0.8f + 0.016f}, radius, color);
  }
}

// Something held in the right hand, hanging by the leg.
glm::vec3 RightHand(const Figure& f) {
  return {f.armX + 0.01f + f.build.belly * 0.15f, f.hipY - f.build.armRadius * 0.6f, 0.02f};
}

// ---- the features, one per model -------------------------------------------------------------

void KidCap(Parts& m, const Figure& f, const Look& look) {
  Dome(m, f, {1.12f, 0.7f, 1.14f}, 0.38f, look.accent);
  Visor(m, f, 0.3f, 0.95f, look.accent2);
  Ball(m, {0.0f, f.headY + 1.06f * f.headR, -0.03f * f.headR}, 0.1f * f.headR, look.accent2,
       Cut::Speck);
}

void KidPigtails(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Mirrored([&](float side) {
    glm::vec3 knot{side * 1.1f * r, f.headY + 0.12f * r, -0.2f * r};
    Ball(m, knot, 0.12f * r, look.accent, Cut::Speck);
    for (float wing : {-1.0f, 1.0f}) {
      Ellipsoid(m, knot + glm::vec3(0.0f, 0.0f, wing * 0.2f * r), {0.1f * r, 0.17f * r, 0.2f * r},
                look.accent, Turn(wing * 20.0f, 0.0f, 0.0f), Cut::Speck);
    }
  });
}

void KidBackpack(Parts& m, const Figure& f, const Look& look) {
  const Build& b = f.build;
  float back = -(f.halfD + 0.06f);
  float y = f.hipY + b.torsoHeight * 0.5f;
  Rounded(m, {0.0f, y, back}, {b.torsoWidth * 0.85f, b.torsoHeight * 0.95f, 0.12f}, 0.04f,
          look.accent);
  Rounded(m, {0.0f, y - b.torsoHeight * 0.2f, back - 0.06f},
          {b.torsoWidth * 0.6f, b.torsoHeight * 0.4f, 0.05f}, 0.02f, look.accent2);
  Mirrored([&](float side) {
    Block(m, {side * f.halfW * 0.55f, f.shoulderY - 0.01f, 0.0f},
          {0.035f, 0.03f, b.torsoDepth + 0.03f}, look.accent2);
    Block(m, {side * f.halfW * 0.55f, y, f.halfD + 0.01f}, {0.035f, b.torsoHeight * 0.9f, 0.02f},
          look.accent2);
  });
}

void KidGlasses(Parts& m, const Figure& f, const Look& look) {
  Glasses(m, f, look.accent, true);
}

void TeenHeadphones(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  for (int i = 0; i <= 6; ++i) {
    float a = glm::radians(-90.0f + 30.0f * static_cast<float>(i));
    glm::vec3 at{std::sin(a) * 1.12f * r, f.headY + std::cos(a) * 1.12f * r + 0.05f * r, 0.0f};
    Block(m, at, {0.32f * r, 0.12f * r, 0.2f * r}, look.accent2,
          Turn(0.0f, 0.0f, -glm::degrees(a)));
  }
  Mirrored([&](float side) {
    glm::quat sideways = Turn(0.0f, 0.0f, 90.0f);
    Disc(m, {side * 1.05f * r, f.headY, 0.0f}, 0.34f * r, 0.22f * r, look.accent, sideways);
    Disc(m, {side * 1.17f * r, f.headY, 0.0f}, 0.22f * r, 0.06f * r, look.accent2, sideways);
  });
}

void TeenPonytail(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Disc(m, {0.0f, f.headY + 0.3f * r, -1.0f * r}, 0.2f * r, 0.14f * r, look.accent,
       Turn(62.0f, 0.0f, 0.0f));
}

void TeenSkater(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Dome(m, f, {1.12f, 0.9f, 1.12f}, 0.3f, look.accent);
  Disc(m, {0.0f, f.headY + 0.2f * r, -0.03f * r}, 1.13f * r, 0.22f * r, look.accent2);
  Ball(m, {0.0f, f.headY + 1.2f * r, -0.05f * r}, 0.2f * r, look.accent2);
  // The board, held upright by the right hand.
  glm::vec3 hand = RightHand(f);
  glm::vec3 board{hand.x + 0.05f, hand.y + 0.12f, -0.02f};
  Rounded(m, board, {0.03f, 0.5f, 0.14f}, 0.012f, Palette::CHARCOAL);
  Mirrored([&](float end) {
    Disc(m, board + glm::vec3(0.03f, end * 0.17f, 0.0f), 0.025f, 0.02f, Palette::LEMON,
         Turn(0.0f, 0.0f, 90.0f));
  });
}

void TeenBookworm(Parts& m, const Figure& f, const Look& look) {
  Glasses(m, f, Palette::CHARCOAL, false);
  const Build& b = f.build;
  glm::vec3 book{0.03f, f.hipY + b.torsoHeight * 0.35f, f.front + 0.04f};
  Block(m, book, {0.17f, 0.21f, 0.05f}, look.accent, Turn(0.0f, 0.0f, 8.0f));
  Block(m, book + glm::vec3(0.0f, 0.0f, -0.004f), {0.16f, 0.2f, 0.052f}, Palette::CREAM,
        Turn(0.0f, 0.0f, 8.0f));
}

void RunnerHeadband(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Disc(m, {0.0f, f.headY + 0.32f * r, -0.03f * r}, 1.11f * r, 0.2f * r, look.accent);
  // A race number on the chest.
  Block(m, {0.0f, f.hipY + f.build.torsoHeight * 0.55f, f.front + 0.01f}, {0.13f, 0.1f, 0.02f},
        look.accent2);
  Block(m, {0.0f, f.hipY + f.build.torsoHeight * 0.55f, f.front + 0.02f}, {0.03f, 0.07f, 0.01f},
        Palette::INK);
}

void StudentBeret(Parts& m, const Figure& f, const Look& look) {
  Beret(m, f, look.accent, 14.0f);
}

void DancerBun(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Disc(m, {0.0f, f.headY + 0.95f * r, -0.3f * r}, 0.3f * r, 0.1f * r, look.accent2);
  // The tutu: two flared layers at the hips.
  Disc(m, {0.0f, f.hipY - 0.01f, 0.0f}, f.halfW * 1.55f, 0.035f, look.accent);
  Disc(m, {0.0f, f.hipY + 0.025f, 0.0f}, f.halfW * 1.35f, 0.035f, look.accent2);
}

void CyclistHelmet(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Dome(m, f, {1.15f, 0.78f, 1.28f}, 0.32f, look.accent);
  for (float x : {-0.35f, 0.0f, 0.35f}) {
    Block(m, {x * r, f.headY + 1.06f * r, -0.05f * r}, {0.12f * r, 0.08f * r, 1.6f * r},
          look.accent2);
  }
  Visor(m, f, 0.45f, 1.05f, Palette::INK);
}

void OfficeTie(Parts& m, const Figure& f, const Look& look) {
  const Build& b = f.build;
  float z = f.halfD + b.belly * 0.6f + 0.012f;
  Block(m, {0.0f, f.shoulderY - 0.03f, f.halfD + 0.015f}, {0.045f, 0.04f, 0.03f}, look.accent);
  Block(m, {0.0f, f.hipY + b.torsoHeight * 0.48f, z}, {0.06f, b.torsoHeight * 0.8f, 0.02f},
        look.accent);
  Mirrored([&](float side) {
    Block(m, {side * 0.05f, f.shoulderY - 0.015f, f.halfD + 0.005f}, {0.07f, 0.035f, 0.03f},
          look.accent2, Turn(0.0f, 0.0f, side * 25.0f));
  });
}

void PainterSmock(Parts& m, const Figure& f, const Look& look) {
  const Build& b = f.build;
  float radius = std::min(b.torsoWidth, b.torsoDepth) * 0.32f;
  float bottom = f.hipY * 0.55f;
  Rounded(m, {0.0f, (f.shoulderY + bottom) * 0.5f, b.belly * 0.3f},
          {b.torsoWidth + 0.03f, f.shoulderY - bottom, b.torsoDepth + b.belly + 0.03f}, radius,
          look.accent);
  const std::array<glm::vec4, 4> paints = {Palette::CORAL, Palette::SKY, Palette::SUNFLOWER,
                                           Palette::MINT};
  const std::array<glm::vec2, 4> spots = {glm::vec2(-0.08f, 0.75f), glm::vec2(0.06f, 0.5f),
                                          glm::vec2(-0.03f, 0.2f), glm::vec2(0.09f, 0.05f)};
  for (size_t i = 0; i < spots.size(); ++i) {
    Ellipsoid(m, {spots[i].x, bottom + (f.shoulderY - bottom) * spots[i].y, f.front + 0.02f},
              {0.03f, 0.025f, 0.01f}, paints[i], NO_TURN, Cut::Speck);
  }
  glm::vec3 hand = RightHand(f);
  Limb(m, hand + glm::vec3(0.0f, -0.02f, 0.02f), hand + glm::vec3(0.02f, 0.2f, 0.1f), 0.012f,
       Palette::WOOD);
  Ball(m, hand + glm::vec3(0.02f, 0.22f, 0.11f), 0.022f, look.accent2, Cut::Speck);
}

void GardenerStrawHat(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  float y = f.headY + 0.5f * r;
  Disc(m, {0.0f, y, 0.0f}, 1.95f * r, 0.06f * r, look.accent);
  Disc(m, {0.0f, y + 0.28f * r, -0.02f * r}, 0.92f * r, 0.56f * r, look.accent);
  Disc(m, {0.0f, y + 0.12f * r, -0.02f * r}, 0.95f * r, 0.16f * r, look.accent2);
}

void BaristaApron(Parts& m, const Figure& f, const Look& look) {
  Apron(m, f, look.accent, look.accent2);
  glm::vec3 hand = RightHand(f);
  Disc(m, hand + glm::vec3(0.0f, 0.07f, 0.04f), 0.035f, 0.09f, Palette::WHITE);
  Disc(m, hand + glm::vec3(0.0f, 0.07f, 0.04f), 0.037f, 0.035f, look.accent2);
}

void ChefToque(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Disc(m, {0.0f, f.headY + 0.72f * r, -0.03f * r}, 0.97f * r, 0.42f * r, look.accent);
  Ellipsoid(m, {0.0f, f.headY + 1.25f * r, -0.03f * r}, {1.18f * r, 0.62f * r, 1.12f * r},
            look.accent);
  Ellipsoid(m, {0.0f, f.shoulderY - 0.01f, f.halfD + 0.01f}, {0.07f, 0.04f, 0.03f}, look.accent2);
}

void DoctorCoat(Parts& m, const Figure& f, const Look& look) {
  const Build& b = f.build;
  float radius = std::min(b.torsoWidth, b.torsoDepth) * 0.32f;
  float bottom = f.hipY * 0.4f;
  Rounded(m, {0.0f, (f.shoulderY + bottom) * 0.5f, b.belly * 0.3f},
          {b.torsoWidth + 0.03f, f.shoulderY - bottom, b.torsoDepth + b.belly + 0.03f}, radius,
          look.accent);
  // The stethoscope round the neck.
  Mirrored([&](float side) {
    Limb(m, {side * 0.06f, f.shoulderY, f.halfD},
         {side * 0.04f, f.shoulderY - 0.12f, f.front + 0.02f}, 0.009f, look.accent2);
  });
  Ball(m, {0.04f, f.shoulderY - 0.15f, f.front + 0.025f}, 0.022f, Palette::SILVER, Cut::Speck);
}

void PilotCap(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Disc(m, {0.0f, f.headY + 0.62f * r, -0.03f * r}, 1.04f * r, 0.34f * r, look.accent);
  Disc(m, {0.0f, f.headY + 0.82f * r, -0.03f * r}, 1.16f * r, 0.1f * r, look.accent);
  Disc(m, {0.0f, f.headY + 0.5f * r, -0.03f * r}, 1.06f * r, 0.08f * r, look.accent2);
  Visor(m, f, 0.45f, 0.95f, Palette::INK);
  Ellipsoid(m, {0.0f, f.headY + 0.68f * r, 1.05f * r}, {0.16f * r, 0.12f * r, 0.05f * r},
            look.accent2, NO_TURN, Cut::Speck);
}

void CourierBag(Parts& m, const Figure& f, const Look& look) {
  glm::vec3 bag{-(f.armX + 0.06f), f.hipY + 0.02f, 0.02f};
  Rounded(m, bag, {0.09f, 0.17f, 0.25f}, 0.02f, look.accent);
  Rounded(m, bag + glm::vec3(-0.01f, 0.04f, 0.0f), {0.09f, 0.1f, 0.26f}, 0.015f, look.accent2);
  // The strap across the chest, from the left hip to the right shoulder.
  Limb(m, {-f.halfW * 0.8f, f.hipY + 0.06f, f.front + 0.01f},
       {f.halfW * 0.7f, f.shoulderY - 0.01f, f.halfD * 0.6f}, 0.015f, look.accent2);
}

void BuilderHardHat(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Dome(m, f, {1.12f, 0.78f, 1.16f}, 0.36f, look.accent);
  Disc(m, {0.0f, f.headY + 0.38f * r, 0.08f * r}, 1.26f * r, 0.07f * r, look.accent);
  Block(m, {0.0f, f.headY + 1.1f * r, -0.03f * r}, {0.2f * r, 0.14f * r, 1.5f * r}, look.accent);
  Bands(m, f, look.accent2, 2, 0.025f);
}

void Firefighter(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Dome(m, f, {1.12f, 0.8f, 1.15f}, 0.36f, look.accent);
  Ellipsoid(m, {0.0f, f.headY + 0.32f * r, -0.45f * r}, {1.22f * r, 0.08f * r, 1.25f * r},
            look.accent, Turn(10.0f, 0.0f, 0.0f));
  Rounded(m, {0.0f, f.headY + 0.75f * r, 1.05f * r}, {0.36f * r, 0.42f * r, 0.06f * r}, 0.01f,
          Palette::GOLD, Turn(-20.0f, 0.0f, 0.0f));
  Bands(m, f, look.accent2, 2, 0.03f);
}

void FarmerOveralls(Parts& m, const Figure& f, const Look& look) {
  const Build& b = f.build;
  Rounded(m, {0.0f, f.hipY + b.torsoHeight * 0.35f, f.front - 0.005f},
          {b.torsoWidth * 0.7f, b.torsoHeight * 0.6f, 0.035f}, 0.01f, look.accent);
  Mirrored([&](float side) {
    Block(m, {side * f.halfW * 0.5f, f.shoulderY - b.torsoHeight * 0.1f, 0.0f},
          {0.035f, b.torsoHeight * 0.25f, b.torsoDepth + b.belly * 0.6f + 0.03f}, look.accent);
    Ball(m, {side * f.halfW * 0.5f, f.hipY + b.torsoHeight * 0.62f, f.front + 0.015f}, 0.016f,
         look.accent2, Cut::Speck);
  });
  // A straw between the lips.
  Limb(m, {0.03f * f.headR, f.headY - 0.45f * f.headR, 0.9f * f.headR},
       {0.5f * f.headR, f.headY - 0.6f * f.headR, 1.3f * f.headR}, 0.01f, Palette::STRAW);
}

void GuardBeret(Parts& m, const Figure& f, const Look& look) {
  Beret(m, f, look.accent, -16.0f);
  Ellipsoid(m, {-0.45f * f.headR, f.headY + 0.78f * f.headR, 0.85f * f.headR},
            {0.13f * f.headR, 0.15f * f.headR, 0.05f * f.headR}, look.accent2, NO_TURN, Cut::Speck);
  Mirrored([&](float side) {
    Block(m, {side * (f.halfW - 0.03f), f.shoulderY + 0.005f, 0.0f}, {0.09f, 0.02f, 0.12f},
          look.accent2);
  });
}

void WrestlerMask(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Ellipsoid(m, {0.0f, f.headY + 0.02f * r, 0.0f}, {1.05f * r, 1.01f * r, 1.03f * r}, look.accent);
  Mirrored([&](float side) {
    Ellipsoid(m, {side * 0.38f * r, f.headY - 0.02f * r, 0.9f * r},
              {0.26f * r, 0.2f * r, 0.16f * r}, look.accent2, Turn(0.0f, 0.0f, side * 20.0f));
  });
  Block(m, {0.0f, f.headY + 0.55f * r, 0.3f * r}, {0.14f * r, 0.12f * r, 1.3f * r}, look.accent2,
        Turn(-35.0f, 0.0f, 0.0f));
  AddEyes(m, f, 0.12f * r);
}

void LumberjackBeard(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Ellipsoid(m, {0.0f, f.headY - 0.55f * r, 0.55f * r}, {0.78f * r, 0.62f * r, 0.5f * r},
            look.hairColor);
  Mirrored([&](float side) {
    Ellipsoid(m, {side * 0.2f * r, f.headY - 0.3f * r, 0.92f * r}, {0.26f * r, 0.1f * r, 0.1f * r},
              look.hairColor, Turn(0.0f, 0.0f, side * -12.0f));
  });
  Bands(m, f, look.accent2, 3, 0.03f);
}

void TruckerCap(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Dome(m, f, {1.12f, 0.78f, 1.14f}, 0.4f, look.accent);
  Rounded(m, {0.0f, f.headY + 0.72f * r, 0.78f * r}, {1.2f * r, 0.62f * r, 0.2f * r}, 0.02f,
          look.accent2, Turn(-25.0f, 0.0f, 0.0f));
  Visor(m, f, 0.36f, 1.05f, look.accent);
}

void BakerApron(Parts& m, const Figure& f, const Look& look) {
  Apron(m, f, look.accent, look.accent2);
  float r = f.headR;
  Disc(m, {0.0f, f.headY + 0.7f * r, -0.03f * r}, 1.02f * r, 0.3f * r, look.accent);
  // A baguette under the left arm.
  Ellipsoid(m, {-(f.armX + 0.02f), f.hipY + f.build.torsoHeight * 0.5f, 0.02f},
            {0.04f, 0.04f, 0.24f}, Palette::GOLD, Turn(20.0f, 0.0f, 0.0f));
}

void StrongmanMoustache(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Mirrored([&](float side) {
    Ellipsoid(m, {side * 0.24f * r, f.headY - 0.32f * r, 0.93f * r},
              {0.28f * r, 0.1f * r, 0.1f * r}, look.accent, Turn(0.0f, 0.0f, side * -15.0f));
    Ball(m, {side * 0.5f * r, f.headY - 0.2f * r, 0.85f * r}, 0.08f * r, look.accent, Cut::Speck);
  });
  // The singlet's one shoulder strap.
  Limb(m, {-f.halfW * 0.6f, f.hipY + 0.1f, f.front}, {f.halfW * 0.55f, f.shoulderY, f.halfD * 0.4f},
       0.022f, look.accent2);
}

void SumoTopknot(Parts& m, const Figure& f, const Look& look) {
  const Build& b = f.build;
  float radius = std::min(b.torsoWidth, b.torsoDepth) * 0.32f;
  Rounded(m, {0.0f, f.hipY + 0.03f, b.belly * 0.2f},
          {b.torsoWidth + 0.03f, 0.09f, b.torsoDepth + b.belly * 0.8f + 0.03f}, radius,
          look.accent);
  Block(m, {0.0f, f.hipY - 0.05f, f.front - 0.02f}, {0.12f, 0.1f, 0.03f}, look.accent);
  Disc(m, {0.0f, f.headY + 0.95f * f.headR, 0.05f * f.headR}, 0.12f * f.headR, 0.12f * f.headR,
       look.accent2, Turn(90.0f, 0.0f, 0.0f));
}

void RugbyProp(Parts& m, const Figure& f, const Look& look) {
  Bands(m, f, look.accent2, 3, 0.045f);
  float r = f.headR;
  Dome(m, f, {1.1f, 0.85f, 1.1f}, 0.25f, look.accent);
  Mirrored([&](float side) {
    Ellipsoid(m, {side * 1.0f * r, f.headY - 0.05f * r, 0.0f}, {0.2f * r, 0.36f * r, 0.3f * r},
              look.accent);
  });
  Block(m, {0.0f, f.headY - 0.5f * r, 0.0f}, {1.9f * r, 0.08f * r, 0.2f * r}, look.accent);
}

void BearCostume(Parts& m, const Figure& f, const Look& look) {
  float r = f.headR;
  Ellipsoid(m, {0.0f, f.headY + 0.04f * r, -0.04f * r}, {1.12f * r, 1.08f * r, 1.08f * r},
            look.accent);
  Ellipsoid(m, {0.0f, f.headY - 0.1f * r, 0.86f * r}, {0.66f * r, 0.6f * r, 0.3f * r}, look.skin);
  AddEyes(m, f, 0.16f * r);
  Ellipsoid(m, {0.0f, f.headY - 0.38f * r, 1.05f * r}, {0.28f * r, 0.18f * r, 0.14f * r},
            look.accent2);
  Ball(m, {0.0f, f.headY - 0.32f * r, 1.17f * r}, 0.07f * r, Palette::INK, Cut::Speck);
  Mirrored([&](float side) {
    glm::vec3 ear{side * 0.72f * r, f.headY + 0.92f * r, -0.1f * r};
    Ellipsoid(m, ear, {0.3f * r, 0.3f * r, 0.16f * r}, look.accent);
    Ellipsoid(m, ear + glm::vec3(0.0f, 0.0f, 0.06f * r), {0.17f * r, 0.17f * r, 0.12f * r},
              look.accent2);
  });
  const Build& b = f.build;
  Ellipsoid(m, {0.0f, f.hipY + b.torsoHeight * 0.45f, f.front - 0.02f},
            {f.halfW * 0.6f, b.torsoHeight * 0.36f, 0.05f}, look.accent2);
}

// ---- the models --------------------------------------------------------------------------

struct Model {
  std::string_view name;
  Look look;
};

using P = Palette;

// Keyed by the catalogue's names; the first two of each class are the plainest, since every
// player starts with them.
const std::vector<Model>& Models() {
  static const std::vector<Model> models = {
      // 20-40 kg
      {"Kid Cap",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_BROWN, P::SKY, P::DENIM, P::TOMATO, Sleeves::Short,
        Legwear::Shorts, P::TOMATO, P::WHITE, KidCap}},
      {"Kid Pigtails",
       {P::SKIN_PALE, Hair::Pigtails, P::HAIR_CHESTNUT, P::LEMON, P::CORAL, P::WHITE,
        Sleeves::Short, Legwear::Tights, P::ROSE, P::ROSE, KidPigtails}},
      {"Kid Backpack",
       {P::SKIN_BROWN, Hair::Curly, P::HAIR_BLACK, P::MINT, P::KHAKI, P::NAVY, Sleeves::Short,
        Legwear::Shorts, P::ORANGE, P::SUNFLOWER, KidBackpack}},
      {"Kid Glasses",
       {P::SKIN_TAN, Hair::Bowl, P::HAIR_BLACK, P::LAVENDER, P::NAVY, P::CORAL, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::WHITE, KidGlasses}},
      // 40-50 kg
      {"Teen Headphones",
       {P::SKIN_DEEP, Hair::Short, P::HAIR_BLACK, P::TEAL, P::CHARCOAL, P::WHITE, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::CHARCOAL, TeenHeadphones}},
      {"Teen Ponytail",
       {P::SKIN_LIGHT, Hair::Ponytail, P::HAIR_BLONDE, P::ROSE, P::DENIM, P::WHITE, Sleeves::Short,
        Legwear::Trousers, P::SKY, P::SKY, TeenPonytail}},
      {"Teen Skater",
       {P::SKIN_TAN, Hair::Short, P::HAIR_BROWN, P::ORANGE, P::OLIVE, P::CHARCOAL, Sleeves::Short,
        Legwear::Shorts, P::FOREST, P::CREAM, TeenSkater}},
      {"Teen Bookworm",
       {P::SKIN_PALE, Hair::Swept, P::HAIR_GINGER, P::FOREST, P::KHAKI, P::BROWN, Sleeves::Long,
        Legwear::Trousers, P::PLUM, P::CREAM, TeenBookworm}},
      // 50-60 kg
      {"Runner Headband",
       {P::SKIN_BROWN, Hair::Spiky, P::HAIR_BLACK, P::SUNFLOWER, P::NAVY, P::CORAL, Sleeves::Short,
        Legwear::Shorts, P::TOMATO, P::WHITE, RunnerHeadband}},
      {"Student Beret",
       {P::SKIN_LIGHT, Hair::Long, P::HAIR_BROWN, P::CREAM, P::PLUM, P::CHOCOLATE, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::TOMATO, StudentBeret}},
      {"Dancer Bun",
       {P::SKIN_PALE, Hair::Bun, P::HAIR_BLONDE, P::ROSE, P::LAVENDER, P::ROSE, Sleeves::Bare,
        Legwear::Tights, P::ROSE, P::WHITE, DancerBun}},
      {"Cyclist Helmet",
       {P::SKIN_TAN, Hair::Short, P::HAIR_CHESTNUT, P::MINT, P::CHARCOAL, P::SUNFLOWER,
        Sleeves::Short, Legwear::Shorts, P::SKY, P::WHITE, CyclistHelmet}},
      // 60-70 kg
      {"Office Tie",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_BLACK, P::WHITE, P::NAVY, P::CHOCOLATE, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::WHITE, OfficeTie}},
      {"Painter Smock",
       {P::SKIN_BROWN, Hair::Curly, P::HAIR_BROWN, P::TEAL, P::CHARCOAL, P::BROWN, Sleeves::Long,
        Legwear::Trousers, P::CREAM, P::CORAL, PainterSmock}},
      {"Gardener Straw Hat",
       {P::SKIN_TAN, Hair::Short, P::HAIR_GREY, P::OLIVE, P::KHAKI, P::BROWN, Sleeves::Short,
        Legwear::Trousers, P::STRAW, P::FOREST, GardenerStrawHat}},
      {"Barista Apron",
       {P::SKIN_PALE, Hair::Ponytail, P::HAIR_BLACK, P::CREAM, P::CHARCOAL, P::CHARCOAL,
        Sleeves::Short, Legwear::Trousers, P::FOREST, P::BROWN, BaristaApron}},
      // 70-80 kg
      {"Chef Toque",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_BROWN, P::WHITE, P::CHARCOAL, P::CHARCOAL,
        Sleeves::Long, Legwear::Trousers, P::WHITE, P::TOMATO, ChefToque}},
      {"Doctor Coat",
       {P::SKIN_DEEP, Hair::Short, P::HAIR_BLACK, P::SKY, P::NAVY, P::CHOCOLATE, Sleeves::Long,
        Legwear::Trousers, P::WHITE, P::CHARCOAL, DoctorCoat}},
      {"Pilot Cap",
       {P::SKIN_TAN, Hair::Short, P::HAIR_GREY, P::WHITE, P::NAVY, P::INK, Sleeves::Short,
        Legwear::Trousers, P::NAVY, P::GOLD, PilotCap}},
      {"Courier Bag",
       {P::SKIN_PALE, Hair::Short, P::HAIR_GINGER, P::CORAL, P::DENIM, P::WHITE, Sleeves::Short,
        Legwear::Shorts, P::SUNFLOWER, P::CHARCOAL, CourierBag}},
      // 80-100 kg
      {"Builder Hard Hat",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_BROWN, P::ORANGE, P::DENIM, P::BROWN, Sleeves::Short,
        Legwear::Trousers, P::SUNFLOWER, P::SILVER, BuilderHardHat}},
      {"Firefighter",
       {P::SKIN_BROWN, Hair::Short, P::HAIR_BLACK, P::CHARCOAL, P::CHARCOAL, P::INK, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::LEMON, Firefighter}},
      {"Farmer Overalls",
       {P::SKIN_TAN, Hair::Short, P::HAIR_BLONDE, P::CORAL, P::DENIM, P::BROWN, Sleeves::Long,
        Legwear::Trousers, P::DENIM, P::GOLD, FarmerOveralls}},
      {"Guard Beret",
       {P::SKIN_DEEP, Hair::Short, P::HAIR_BLACK, P::OLIVE, P::OLIVE, P::INK, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::GOLD, GuardBeret}},
      // 100-120 kg
      {"Wrestler Mask",
       {P::SKIN_TAN, Hair::None, P::HAIR_BLACK, P::SKY, P::SKY, P::WHITE, Sleeves::Bare,
        Legwear::Tights, P::SKY, P::SUNFLOWER, WrestlerMask}},
      {"Lumberjack Beard",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_GINGER, P::TOMATO, P::DENIM, P::BROWN, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::CHARCOAL, LumberjackBeard}},
      {"Trucker Cap",
       {P::SKIN_BROWN, Hair::Short, P::HAIR_BROWN, P::KHAKI, P::DENIM, P::CHOCOLATE, Sleeves::Short,
        Legwear::Trousers, P::TEAL, P::WHITE, TruckerCap}},
      {"Baker Apron",
       {P::SKIN_PALE, Hair::Short, P::HAIR_GREY, P::LEMON, P::CHARCOAL, P::CHARCOAL, Sleeves::Short,
        Legwear::Trousers, P::WHITE, P::CORAL, BakerApron}},
      // 120-150 kg
      {"Strongman Moustache",
       {P::SKIN_LIGHT, Hair::None, P::HAIR_BLACK, P::CORAL, P::CHARCOAL, P::INK, Sleeves::Bare,
        Legwear::Trousers, P::INK, P::TOMATO, StrongmanMoustache}},
      {"Sumo Topknot",
       {P::SKIN_TAN, Hair::Topknot, P::HAIR_BLACK, P::SKIN_TAN, P::SKIN_TAN, P::SKIN_TAN,
        Sleeves::Bare, Legwear::Tights, P::NAVY, P::WHITE, SumoTopknot}},
      {"Rugby Prop",
       {P::SKIN_DEEP, Hair::Short, P::HAIR_BLACK, P::FOREST, P::WHITE, P::INK, Sleeves::Short,
        Legwear::Shorts, P::CHARCOAL, P::SUNFLOWER, RugbyProp}},
      {"Bear Costume",
       {P::SKIN_PALE, Hair::None, P::HAIR_BROWN, P::BROWN, P::BROWN, P::CHOCOLATE, Sleeves::Long,
        Legwear::Trousers, P::BROWN, P::CREAM, BearCostume}},
  };
  return models;
}

const Look& LookOf(const std::string& name, int weightClass) {
  for (const Model& model : Models()) {
    if (model.name == name) {
      return model.look;
    }
  }
  // A name the table does not know yet wears the class's first look rather than nothing.
  const std::string& first =
      CharacterModelCatalogue::Models().at(static_cast<size_t>(weightClass)).front();
  for (const Model& model : Models()) {
    if (model.name == first) {
      return model.look;
    }
  }
  return Models().front().look;
}

// ---- buried faces ------------------------------------------------------------------------

// How far inside another part a corner must lie to count as buried, in world units.
constexpr float BURIED = 1e-4f;

// One convex part as the half-spaces behind its faces: it holds exactly the points behind all
// of them.
struct Hull {
  std::vector<glm::vec4> planes;  // outward normal, and its offset along it
  glm::vec3 lo{std::numeric_limits<float>::max()};
  glm::vec3 hi{std::numeric_limits<float>::lowest()};

  Hull(const Mesh& mesh, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i + 2 < end; i += 3) {
      const glm::vec3& a = mesh.positions[mesh.indices[i]];
      const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
      const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
      for (const glm::vec3& p : {a, b, c}) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      glm::vec3 n = glm::cross(b - a, c - a);  // outward (the mesh's front faces)
      float length = glm::length(n);
      if (length > 1e-12f) {
        n /= length;
        planes.emplace_back(n, glm::dot(n, a));
      }
    }
  }

  bool Buries(const glm::vec3& p) const {
    if (glm::any(glm::lessThan(p, lo)) || glm::any(glm::greaterThan(p, hi)) || planes.empty()) {
      return false;
    }
    return std::all_of(planes.begin(), planes.end(), [&](const glm::vec4& plane) {
      return glm::dot(glm::vec3(plane), p) - plane.w < -BURIED;
    });
  }
};

// Leaves out every triangle that lies inside another part of the model, in any of its meshes
// (the hair and the feature sit on the figure without a turn or a shift of their own): the
// top of the head under the hair, the hair under a hat, the back of an eye, the ends of the
// limbs in the torso. All parts are closed, convex and opaque, so what lies inside one is
// never seen; a triangle with its three corners inside one lies wholly inside it.
void HideBuried(const std::vector<Parts*>& meshes) {
  struct Piece {
    const Parts* parts;
    std::size_t begin;
    std::size_t end;
  };
  std::vector<Piece> pieces;
  std::vector<Hull> hulls;
  for (const Parts* parts : meshes) {
    for (std::size_t i = 0; i < parts->starts.size(); ++i) {
      std::size_t end =
          i + 1 < parts->starts.size() ? parts->starts[i + 1] : parts->mesh.indices.size();
      pieces.push_back({parts, parts->starts[i], end});
      hulls.emplace_back(parts->mesh, parts->starts[i], end);
    }
  }
  std::vector<std::vector<std::uint32_t>> kept(meshes.size());
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const Mesh& mesh = pieces[p].parts->mesh;
    auto which = static_cast<std::size_t>(std::find(meshes.begin(), meshes.end(), pieces[p].parts) -
                                          meshes.begin());
    for (std::size_t i = pieces[p].begin; i + 2 < pieces[p].end; i += 3) {
      bool buried = false;
      for (std::size_t q = 0; q < hulls.size() && !buried; ++q) {
        buried = q != p && hulls[q].Buries(mesh.positions[mesh.indices[i]]) &&
                 hulls[q].Buries(mesh.positions[mesh.indices[i + 1]]) &&
                 hulls[q].Buries(mesh.positions[mesh.indices[i + 2]]);
      }
      if (!buried) {
        kept[which].insert(kept[which].end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                           mesh.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
      }
    }
  }
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    meshes[m]->mesh.indices = std::move(kept[m]);
    meshes[m]->starts.clear();  // the runs no longer hold
  }
}

// ---- templates ---------------------------------------------------------------------------

// The stage turns an arrived character's pivot to this world pitch, its root facing the camera
// at -Z. The figure is held under the pivot by the opposite turn, so that it stands upright
// both while walking and once arrived. (A figure left leaning would sink its box, and with it
// the shadow blob placed at the box's bottom, into the floor.)
constexpr float ARRIVAL_TILT = -15.0f;

constexpr float TAP_MARGIN = 0.2f;     // around the figure, for a finger
constexpr float TAP_MIN_WIDTH = 0.8f;  // even a child is this easy to catch
constexpr float TAP_HEADROOM = 0.1f;

// The pivot's turn inside the root: half round, so that on arrival only the pitch changes,
// pitched as the stage will pitch it.
glm::quat PivotTurn() {
  return Turn(ARRIVAL_TILT, 180.0f, 0.0f);
}

struct ModelMeshes {
  std::shared_ptr<const Mesh> body;
  std::shared_ptr<const Mesh> hair;     // none for a bald or hooded model
  std::shared_ptr<const Mesh> feature;  // none if the model has no item
};

// A figure looks the same with its facets this much coarser once it is this small a part of
// the screen's height: at 1080 x 1920 about 55 pixels tall, the size of the people walking in
// the building behind the title, a little smaller than a stage's.
constexpr float FAR_COARSENESS = 3.0f;
constexpr float FAR_BELOW = 0.029f;
// Below this share of the screen's height a walking figure may be drawn as a picture of itself:
// the people of a stage and of the building, where a picture of their size looks as the meshes
// do and a crowd of them costs a software rasteriser a square each.
constexpr float IMPOSTOR_BELOW = 0.07f;

// The three meshes of a model, built together so that each loses what the others bury.
struct Built {
  Parts body;
  Parts hair;
  Parts feature;
};

Built Build(const Figure& figure, const Look& look, float coarseness) {
  Built built{BodyMesh(figure, look, coarseness), HairMesh(figure, look, coarseness), {}};
  built.feature.coarseness = coarseness;
  if (look.feature != nullptr) {
    look.feature(built.feature, figure, look);
  }
  HideBuried({&built.body, &built.hair, &built.feature});
  return built;
}

ModelMeshes MeshesOf(const std::string& name, const Figure& figure, const Look& look,
                     float coarseness) {
  const std::string key = fmt::format("character {} {} ", name, coarseness);
  std::optional<Built> built;  // on the first request for one of the model's meshes
  auto take = [&](Parts Built::*which) {
    if (!built) {
      built = Build(figure, look, coarseness);
    }
    return std::move(((*built).*which).mesh);
  };
  ModelMeshes meshes;
  meshes.body = MeshLibrary::Get(key + "body", [&] { return take(&Built::body); });
  if (look.hair != Hair::None) {
    meshes.hair = MeshLibrary::Get(key + "hair", [&] { return take(&Built::hair); });
  }
  if (look.feature != nullptr) {
    meshes.feature = MeshLibrary::Get(key + "feature", [&] { return take(&Built::feature); });
  }
  return meshes;
}

// The box around all parts in the root's space, where the figure faces +Z upright walking and
// arrived alike.
Bounds Around(const ModelMeshes& meshes) {
  Bounds around = meshes.body->bounds();
  for (const auto& part : {meshes.hair, meshes.feature}) {
    if (part && part->vertexCount() > 0) {
      around.Encapsulate(part->bounds());
    }
  }
  return around;
}

// The part's far-off mesh takes over when the whole figure is FAR_BELOW of the screen's height:
// each renderer measures only its own box, so a smaller part switches at its share of that.
MeshRenderer& AddPart(GameObject& parent, const std::string& name,
                      const std::shared_ptr<const Mesh>& mesh,
                      const std::shared_ptr<const Mesh>& far, float figureHeight) {
  GameObject& part = parent.scene().CreateObject(name, &parent);
  part.layer = Layers::Character;
  MeshRenderer& renderer = part.AddComponent<MeshRenderer>(mesh);
  renderer.lowDetailMesh = far;
  renderer.lowDetailBelow = FAR_BELOW * mesh->bounds().size().y / figureHeight;
  return renderer;
}

}  // namespace

std::array<std::vector<Scene::Template>, CharacterModels::WEIGHT_CLASSES>
CharacterModels::Templates() {
  std::array<std::vector<Scene::Template>, WEIGHT_CLASSES> lists;
  const auto& catalogue = CharacterModelCatalogue::Models();
  for (int c = 0; c < WEIGHT_CLASSES; ++c) {
    const auto& names = catalogue[static_cast<size_t>(c)];
    for (int m = 0; m < static_cast<int>(names.size()); ++m) {
      lists[static_cast<size_t>(c)].push_back(Template(c, m));
    }
  }
  return lists;
}

namespace {

// What every instance of one model shares: its meshes near and far, and its tap box.
struct ModelParts {
  ModelMeshes meshes;
  ModelMeshes far;
  float height = 0.0f;
  glm::vec3 colliderSize{0.0f};
  glm::vec3 colliderCentre{0.0f};
};

ModelParts BuildParts(const std::string& name, int weightClass) {
  const Figure figure(BUILDS.at(static_cast<size_t>(weightClass)));
  const Look look = LookOf(name, weightClass);
  const ModelMeshes meshes = MeshesOf(name, figure, look, 1.0f);
  const ModelMeshes far = MeshesOf(name, figure, look, FAR_COARSENESS);

  const Bounds around = Around(meshes);
  const float bottom = std::min(around.min().y, 0.0f);
  const float top = around.max().y + TAP_HEADROOM;
  const glm::vec3 colliderSize{std::max(around.size().x + TAP_MARGIN, TAP_MIN_WIDTH), top - bottom,
                               std::max(around.size().z + TAP_MARGIN, TAP_MIN_WIDTH)};
  const glm::vec3 colliderCentre{around.center.x, (top + bottom) * 0.5f, around.center.z};

  return {meshes, far, meshes.body->bounds().size().y, colliderSize, colliderCentre};
}

}  // namespace

Scene::Template CharacterModels::Template(int weightClass, int model) {
  const std::string& name = CharacterModelCatalogue::Models()
                                .at(static_cast<size_t>(weightClass))
                                .at(static_cast<size_t>(model));
  // A model's meshes are made when it is first placed: a run shows only some of the models,
  // and the first picture need not wait for any that it does not show.
  auto parts = std::make_shared<std::optional<ModelParts>>();
  return [name, weightClass, parts](GameObject& root) {
    if (!*parts) {
      *parts = BuildParts(name, weightClass);
    }
    const auto& [meshes, far, height, colliderSize, colliderCentre] = **parts;
    if (root.name() == "Instance") {
      root.SetName(name);
    }
    root.layer = Layers::Character;
    root.AddComponent<BoxCollider>(colliderSize, colliderCentre);
    GameObject& pivot = root.scene().CreateObject("Body", &root);
    pivot.layer = Layers::Character;
    pivot.transform().localRotation = PivotTurn();
    MeshRenderer& body = AddPart(pivot, "Figure", meshes.body, far.body, height);
    body.castsShadowBlob = true;
    GameObject& figure = body.gameObject();
    figure.transform().localRotation = glm::inverse(PivotTurn());
    figure.AddComponent<Impostor>(IMPOSTOR_BELOW);
    if (meshes.hair) {
      AddPart(figure, "Hair", meshes.hair, far.hair, height);
    }
    if (meshes.feature) {
      AddPart(figure, "Feature", meshes.feature, far.feature, height);
    }
  };
}

float CharacterModels::Height(int weightClass) {
  const Figure figure(BUILDS.at(static_cast<size_t>(weightClass)));
  return figure.headY + figure.headR;
}

}  // namespace liftload
