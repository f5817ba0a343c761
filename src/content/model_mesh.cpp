#include "content/model_mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <initializer_list>
#include <limits>

#include "content/mesh_library.h"
#include "platform/transform.h"

namespace liftload {

namespace {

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
  return *MeshLibrary::Get(fmt::format("unit sphere {} {} without slivers", segments, rings), [=] {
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
    return sphere;
  });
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
  return *MeshLibrary::Cylinder(1.0f, 1.0f, segments);
}

const Mesh& UnitCube() {
  return *MeshLibrary::UnitBox();
}

glm::mat4 Place(const glm::vec3& at, const glm::vec3& scale, const glm::quat& turn) {
  return glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(turn) *
         glm::scale(glm::mat4(1.0f), scale);
}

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

}  // namespace

void ModelMesh::Add(const Mesh& part, const glm::mat4& placement, const glm::vec4& color) {
  starts.push_back(mesh.indices.size());
  standingOff.push_back(standsOff);
  mesh.Append(part, placement, color);
}

glm::quat ModelMesh::Turn(float x, float y, float z) {
  return QuatFromEuler({x, y, z});
}

glm::quat ModelMesh::UpTo(const glm::vec3& direction) {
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

void ModelMesh::Ellipsoid(const glm::vec3& at, const glm::vec3& radii, const glm::vec4& color,
                          const glm::quat& turn, Cut cut) {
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
  float tolerance = (cut == Cut::Outline ? FINE : ROUGH) * coarseness;
  int leastRings = cut == Cut::Speck || lying ? 2 : cut == Cut::Dot ? 3 : 4;
  Add(SphereFor(own, leastRings, tolerance), Place(at, own, turn * axes), color);
}

void ModelMesh::Ball(const glm::vec3& at, float radius, const glm::vec4& color, Cut cut) {
  Ellipsoid(at, glm::vec3(radius), color, NO_TURN, cut);
}

void ModelMesh::Block(const glm::vec3& at, const glm::vec3& size, const glm::vec4& color,
                      const glm::quat& turn) {
  Add(UnitCube(), Place(at, size, turn), color);
}

// The bevel is at most half the box's thinnest side (the sharp corner within FINE of the bevel
// is left off).
void ModelMesh::Rounded(const glm::vec3& at, const glm::vec3& size, float radius,
                        const glm::vec4& color, const glm::quat& turn) {
  float bevel = std::min({radius, size.x * 0.5f, size.y * 0.5f, size.z * 0.5f});
  if (bevel * (std::sqrt(2.0f) - 1.0f) <= FINE * coarseness) {
    Block(at, size, color, turn);
    return;
  }
  Add(Mesh::RoundedBox(size, radius), Place(at, glm::vec3(1.0f), turn), color);
}

ModelMesh::Octagon ModelMesh::Octagon::Grown(float margin) const {
  // Each cut moves out by margin as well: along the sides that takes sqrt 2 - 1 of it less.
  return {centre, half + glm::vec2(margin), chamfer + margin * (2.0f - std::sqrt(2.0f))};
}

void ModelMesh::Ring(const Octagon& lower, float lowY, const Octagon& upper, float highY,
                     const glm::vec4& color) {
  auto corners = [](const Octagon& o, float y) {
    const glm::vec2 h = o.half;
    const float c = std::min({o.chamfer, h.x, h.y});
    const std::array<glm::vec2, 8> around = {{{h.x, h.y - c},
                                              {h.x - c, h.y},
                                              {-(h.x - c), h.y},
                                              {-h.x, h.y - c},
                                              {-h.x, -(h.y - c)},
                                              {-(h.x - c), -h.y},
                                              {h.x - c, -h.y},
                                              {h.x, -(h.y - c)}}};
    std::array<glm::vec3, 8> points;
    for (std::size_t i = 0; i < around.size(); ++i) {
      points[i] = {o.centre.x + around[i].x, y, o.centre.y + around[i].y};
    }
    return points;
  };
  const std::array<glm::vec3, 8> low = corners(lower, lowY);
  const std::array<glm::vec3, 8> high = corners(upper, highY);
  const glm::vec3 middle{(lower.centre.x + upper.centre.x) * 0.5f, (lowY + highY) * 0.5f,
                         (lower.centre.y + upper.centre.y) * 0.5f};
  Mesh ring;
  // Flat faces: every face its own corners, its triangles turned to face outwards.
  auto face = [&](std::initializer_list<glm::vec3> points) {
    const std::vector<glm::vec3> p(points);
    glm::vec3 centre{0.0f};
    for (const glm::vec3& q : p) {
      centre += q / static_cast<float>(p.size());
    }
    glm::vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
    const bool inwards = glm::dot(normal, centre - middle) < 0.0f;
    normal = glm::normalize(inwards ? -normal : normal);
    const auto base = static_cast<std::uint32_t>(ring.positions.size());
    for (const glm::vec3& q : p) {
      ring.positions.push_back(q);
      ring.normals.push_back(normal);
    }
    for (std::uint32_t k = 1; k + 1 < p.size(); ++k) {
      const std::array<std::uint32_t, 3> triangle = {base, base + k, base + k + 1};
      ring.indices.insert(ring.indices.end(), {triangle[0], inwards ? triangle[2] : triangle[1],
                                               inwards ? triangle[1] : triangle[2]});
    }
  };
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t next = (i + 1) % 8;
    face({low[i], low[next], high[next], high[i]});
  }
  face({low[0], low[1], low[2], low[3], low[4], low[5], low[6], low[7]});
  face({high[0], high[1], high[2], high[3], high[4], high[5], high[6], high[7]});
  Add(ring, glm::mat4(1.0f), color);
}

void ModelMesh::Disc(const glm::vec3& at, float radius, float height, const glm::vec4& color,
                     const glm::quat& turn) {
  Add(UnitCylinder(PiecesAround(radius, FINE * coarseness, 6, 12)),
      Place(at, {radius, height, radius}, turn), color);
}

void ModelMesh::Limb(const glm::vec3& from, const glm::vec3& to, float radius,
                     const glm::vec4& color, Cut cut) {
  float tolerance = (cut == Cut::Outline ? FINE : ROUGH) * coarseness;
  glm::vec3 along = to - from;
  float length = glm::length(along);
  int least = radius < THIN ? 4 : 6;
  Add(Mesh::Capsule(radius, length + radius * 2.0f, PiecesAround(radius, tolerance, least, 10),
                    RingsFor(radius, tolerance, 2, 6)),
      Place((from + to) * 0.5f, glm::vec3(1.0f), UpTo(along)), color);
}

void ModelMesh::HideBuried(const std::vector<ModelMesh*>& meshes) {
  struct Piece {
    const ModelMesh* parts;
    std::size_t begin;
    std::size_t end;
  };
  std::vector<Piece> pieces;
  std::vector<Hull> hulls;
  for (const ModelMesh* parts : meshes) {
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
    meshes[m]->standingOff.clear();
  }
}

}  // namespace liftload
