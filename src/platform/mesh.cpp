/*
 * Builds triangle meshes from primitives and joins them into larger ones. The box shapes go
 * through AddQuad, while the round ones lay down rows or rings of vertices and connect them by
 * index; both end in AddTriangle, which settles the winding from the vertex normals. Vertices
 * therefore have to be in place, with outward normals, before their triangles are added. Each
 * primitive computes its bounds last, and Append keeps them up to date by looking at the new
 * vertices alone where it can.
 */
#include "platform/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace liftload {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();
constexpr float kPi = glm::pi<float>();

glm::vec3 Axis(int index, float value) {
  glm::vec3 v{0.0f};
  v[index] = value;
  return v;
}

}  // namespace

void Mesh::RecalculateBounds() {
  // ExtendBounds compares this count to tell whether the bounds are current. It notices added or
  // removed vertices but not moved ones, so code that edits positions in place has to call
  // RecalculateBounds itself.
  boundedVertices_ = positions.size();
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  glm::vec3 lo = positions.front();
  glm::vec3 hi = positions.front();
  for (const glm::vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
  positions.push_back(position);
  normals.push_back(normal);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The length of the cross product is twice the triangle's area, so its square being below 1e-14
  // means an area under about 5e-8.
  glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
  if (glm::dot(face, face) < 1e-14f) {
    return;  // degenerate (the poles of a sphere)
  }
  // Builders give corners in any turn; the vertex normals say which side is out.
  glm::vec3 outward = normals[a] + normals[b] + normals[c];
  // A face pointing against its normals has the wrong turn; swapping two corners reverses it.
  if (glm::dot(face, outward) < 0.0f) {
    std::swap(b, c);
  }
  indices.insert(indices.end(), {a, b, c});
}

// The corners must go round the quad in order, as both triangles share the diagonal from a to c.
// The sum of the corners is four times the centre, so its sign against the normal tells inside
// from outside, provided the shape surrounds the origin.
void Mesh::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
  // Flat: one normal for the four corners, pointing away from the origin of the shape.
  glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
  if (glm::dot(normal, a + b + c + d) < 0.0f) {
    normal = -normal;
  }
  auto base = static_cast<std::uint32_t>(positions.size());
  for (const glm::vec3& p : {a, b, c, d}) {
    AddVertex(p, normal);
  }
  AddTriangle(base, base + 1, base + 2);
  AddTriangle(base, base + 2, base + 3);
}

void Mesh::Append(const Mesh& part, const glm::mat4& placement, const glm::vec4& color) {
  size_t first = positions.size();
  Append(part, placement);
  // This also cuts off colours the inner Append may have taken from the part, so that the next
  // resize paints each new vertex in the one colour.
  colors.resize(first, glm::vec4(1.0f));  // earlier unpainted vertices stay white
  colors.resize(positions.size(), color);
}

void Mesh::Append(const Mesh& part, const glm::mat4& placement) {
  auto base = static_cast<std::uint32_t>(positions.size());
  if (part.hasColors() && !hasColors()) {
    colors.assign(positions.size(), glm::vec4(1.0f));
  }
  // The inverse transpose keeps normals at right angles to their surface when the scale is uneven:
  // stretching x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0). The placement must have an
  // inverse, so no axis may be scaled to 0.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (size_t i = 0; i < part.positions.size(); ++i) {
    positions.push_back(glm::vec3(placement * glm::vec4(part.positions[i], 1.0f)));
    // The arrays are public, so a part may have fewer normals than positions; the vertices left
    // over point up.
    glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
    // A zero normal is kept as it is, because normalising it would divide by zero.
    normals.push_back(glm::dot(n, n) > 0.0f ? glm::normalize(n) : n);
  }
  if (hasColors()) {
    if (part.hasColors()) {
      colors.insert(colors.end(), part.colors.begin(), part.colors.end());
    } else {
      colors.resize(positions.size(), glm::vec4(1.0f));
    }
  }
  // A mirroring placement turns faces inside out unless the corners swap.
  bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    std::uint32_t a = base + part.indices[i];
    std::uint32_t b = base + part.indices[i + 1];
    std::uint32_t c = base + part.indices[i + 2];
    indices.insert(indices.end(), mirrored ? std::initializer_list<std::uint32_t>{a, c, b}
                                           : std::initializer_list<std::uint32_t>{a, b, c});
  }
  ExtendBounds(base);
}

// A floor of hundreds of tiles is built by appending them one by one: going over every earlier
// vertex again each time made its build quadratic.
void Mesh::ExtendBounds(std::size_t firstNew) {
  // Vertices put in by hand since the bounds were made: go over them all.
  if (firstNew == 0 || boundedVertices_ != firstNew) {
    RecalculateBounds();
    return;
  }
  // Growing the old box is right only if it covers exactly the vertices before firstNew. With none
  // before, the box of an empty mesh would be counted in as if it were geometry, hence the full
  // pass above for firstNew 0.
  glm::vec3 lo = bounds_.min();
  glm::vec3 hi = bounds_.max();
  for (std::size_t i = firstNew; i < positions.size(); ++i) {
    lo = glm::min(lo, positions[i]);
    hi = glm::max(hi, positions[i]);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
  boundedVertices_ = positions.size();
}

Mesh Mesh::Box(const glm::vec3& size) {
  Mesh mesh;
  glm::vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    // The other two axes in cyclic order span the face: for axis 0 and size (2, 4, 6), c is (±1,
    // 0, 0), du is (0, 2, 0) and dv is (0, 0, 3). Both sides list their corners in the same turn,
    // and AddQuad and AddTriangle turn the inward one round.
    int u = (axis + 1) % 3;
    int v = (axis + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 c = Axis(axis, side * h[axis]);
      glm::vec3 du = Axis(u, h[u]);
      glm::vec3 dv = Axis(v, h[v]);
      mesh.AddQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv);
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Plane(const glm::vec2& size) {
  Mesh mesh;
  glm::vec3 hx{size.x * 0.5f, 0.0f, 0.0f};
  glm::vec3 hz{0.0f, 0.0f, size.y * 0.5f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  // The plane passes through the origin, so AddQuad could not tell its outer side; the normal is
  // given here instead, and AddTriangle turns the corners to match.
  for (const glm::vec3& p : {-hx - hz, hx - hz, hx + hz, -hx + hz}) {
    mesh.AddVertex(p, up);
  }
  mesh.AddTriangle(0, 1, 2);
  mesh.AddTriangle(0, 2, 3);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
  Mesh mesh;
  segments = std::max(segments, 3);
  float half = height * 0.5f;
  // Side: smooth normals, a seam vertex pair repeated at the end.
  for (int i = 0; i <= segments; ++i) {
    float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    glm::vec3 n{std::cos(angle), 0.0f, std::sin(angle)};
    mesh.AddVertex(n * radius + glm::vec3(0, -half, 0), n);
    mesh.AddVertex(n * radius + glm::vec3(0, half, 0), n);
  }
  for (int i = 0; i < segments; ++i) {
    // Column i has its bottom vertex at 2i and its top one at 2i + 1. The repeated column lets the
    // last segment use b + 2 and b + 3 without wrapping round.
    auto b = static_cast<std::uint32_t>(i * 2);
    mesh.AddTriangle(b, b + 1, b + 3);
    mesh.AddTriangle(b, b + 3, b + 2);
  }
  // Caps: flat fans.
  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 n{0.0f, side, 0.0f};
    auto centre = static_cast<std::uint32_t>(mesh.positions.size());
    // The caps get rim vertices of their own, since the side's vertices at the same places carry
    // normals that point sideways.
    mesh.AddVertex(n * half, n);
    for (int i = 0; i < segments; ++i) {
      float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
      mesh.AddVertex({std::cos(angle) * radius, side * half, std::sin(angle) * radius}, n);
    }
    for (int i = 0; i < segments; ++i) {
      auto a = centre + 1 + static_cast<std::uint32_t>(i);
      // No vertex is repeated on this rim, so the modulo closes the fan: with 16 segments the last
      // triangle joins rim vertices 15 and 0.
      auto b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
      mesh.AddTriangle(centre, a, b);
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

namespace {

// Rings of a sphere from the top pole down; rows at or below the equator are shifted by
// `lower`, the others by `upper` (a capsule pulls its halves apart this way).
Mesh SphereRows(float radius, int segments, const std::vector<float>& polarAngles,
                const std::vector<float>& shifts) {
  Mesh mesh;
  for (size_t row = 0; row < polarAngles.size(); ++row) {
    float theta = polarAngles[row];
    for (int i = 0; i <= segments; ++i) {
      float phi = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
      glm::vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                  std::sin(theta) * std::sin(phi)};
      // The shift moves the position but not the normal, which stays that of the unshifted sphere.
      // Both vectors need one entry per row.
      mesh.positions.push_back(n * radius + glm::vec3(0.0f, shifts[row], 0.0f));
      mesh.normals.push_back(n);
    }
  }
  return mesh;
}

}  // namespace

Mesh Mesh::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<float> angles;
  std::vector<float> shifts;
  for (int r = 0; r <= rings; ++r) {
    angles.push_back(kPi * static_cast<float>(r) / static_cast<float>(rings));
    shifts.push_back(0.0f);
  }
  Mesh mesh = SphereRows(radius, segments, angles, shifts);
  // Each pole is a whole row of vertices in one place, so one of the two triangles per segment
  // collapses there and AddTriangle drops it. At radius 1 with 16 segments and 8 rings, 224 of 256
  // remain.
  mesh.StitchRows(static_cast<int>(angles.size()), segments);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  // Rounded down to an even number so that one row falls exactly on the equator, where the halves
  // part: 7 becomes 6.
  rings = std::max(rings / 2 * 2, 2);
  // Radius 0.5 and height 2 give 0.5, which puts the poles at y = 1 and y = -1. A height under
  // twice the radius gives 0 and thus a plain sphere.
  float offset = std::max(height * 0.5f - radius, 0.0f);
  std::vector<float> angles;
  std::vector<float> shifts;
  for (int r = 0; r <= rings; ++r) {
    float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    if (r == rings / 2) {
      // The equator twice: the band between the copies is the straight middle.
      angles.push_back(theta);
      shifts.push_back(offset);
    }
    angles.push_back(theta);
    shifts.push_back(r < rings / 2 ? offset : -offset);
  }
  Mesh mesh = SphereRows(radius, segments, angles, shifts);
  mesh.StitchRows(static_cast<int>(angles.size()), segments);
  mesh.RecalculateBounds();
  return mesh;
}

void Mesh::StitchRows(int rows, int segments) {
  // A row has one vertex more than it has segments because its first column is repeated at the
  // end. With 16 segments, row 1 starts at 17 and the vertex below that is 34.
  auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int row = 0; row + 1 < rows; ++row) {
    for (int i = 0; i < segments; ++i) {
      std::uint32_t a = static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(i);
      std::uint32_t b = a + 1;
      std::uint32_t c = a + stride;
      std::uint32_t d = c + 1;
      AddTriangle(a, b, d);
      AddTriangle(a, d, c);
    }
  }
}

Mesh Mesh::RoundedBox(const glm::vec3& size, float radius) {
  glm::vec3 h = size * 0.5f;
  // The bevel cannot be larger than half the shortest side, or the inset faces would turn over.
  radius = std::min({radius, h.x, h.y, h.z});
  if (radius <= 0.0f) {
    return Box(size);
  }
  Mesh mesh;
  glm::vec3 in = h - glm::vec3(radius);
  // Faces, inset by the bevel.
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3;
    int v = (axis + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 c = Axis(axis, side * h[axis]);
      glm::vec3 du = Axis(u, in[u]);
      glm::vec3 dv = Axis(v, in[v]);
      mesh.AddQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv);
    }
  }
  // Edge bevels between two faces, running along the third axis.
  for (int a = 0; a < 3; ++a) {
    int b = (a + 1) % 3;
    int along = (a + 2) % 3;
    for (float sa : {-1.0f, 1.0f}) {
      for (float sb : {-1.0f, 1.0f}) {
        // In a cube of size 2 with radius 0.25, h is 1 and the inset 0.75, so this bevel runs from
        // (1, 0.75) to (0.75, 1) in the plane of a and b. Its ends lie on the edges of the two
        // inset faces, which closes the gap.
        glm::vec3 onA = Axis(a, sa * h[a]) + Axis(b, sb * in[b]);
        glm::vec3 onB = Axis(a, sa * in[a]) + Axis(b, sb * h[b]);
        glm::vec3 run = Axis(along, in[along]);
        mesh.AddQuad(onA - run, onB - run, onB + run, onA + run);
      }
    }
  }
  // Corner triangles.
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        glm::vec3 s{sx, sy, sz};
        // The diagonal is the true normal of this triangle because the bevel cuts the same length
        // off all three axes.
        glm::vec3 n = glm::normalize(s);
        auto base = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.AddVertex(s * glm::vec3(h.x, in.y, in.z), n);
        mesh.AddVertex(s * glm::vec3(in.x, h.y, in.z), n);
        mesh.AddVertex(s * glm::vec3(in.x, in.y, h.z), n);
        mesh.AddTriangle(base, base + 1, base + 2);
      }
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace liftload
