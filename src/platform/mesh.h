#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/bounds.h"

namespace liftload {

// Triangle geometry in the object's own units, built in code (the game has no model files).
// Triangles list three indices each. Front faces: the outward normal is
// normalize(cross(b - a, c - a)); in this left-handed space (x right, y up, z forward) that is
// clockwise as seen by a viewer in front of the face, so an OpenGL renderer that uses the
// camera's matrices culls with glFrontFace(GL_CW).
class Mesh {
 public:
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // one per position
  std::vector<glm::vec4> colors;   // empty, or one RGBA per position (multiplied by the tint)
  std::vector<std::uint32_t> indices;

  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();
  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  bool hasColors() const { return !colors.empty(); }

  // Adds another mesh, moved by a matrix and painted one colour, so that a low-poly model can
  // be put together from primitives in one mesh.
  void Append(const Mesh& part, const glm::mat4& placement, const glm::vec4& color);
  void Append(const Mesh& part, const glm::mat4& placement);

  // Primitives, centred on the origin unless told otherwise. Sizes in world units.
  static Mesh Box(const glm::vec3& size);
  // Along +Y, from -height/2 to +height/2, with caps.
  static Mesh Cylinder(float radius, float height, int segments = 16);
  static Mesh Sphere(float radius, int segments = 16, int rings = 8);
  // Along +Y; height is the full height including the two half spheres.
  static Mesh Capsule(float radius, float height, int segments = 16, int rings = 8);
  // In the XZ plane, facing +Y.
  static Mesh Plane(const glm::vec2& size);
  // A box whose edges are bevelled by radius (flat bevels; enough for low-poly furniture).
  static Mesh RoundedBox(const glm::vec3& size, float radius);

 private:
  void AddVertex(const glm::vec3& position, const glm::vec3& normal);
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
  // Triangles between consecutive rows of (segments + 1) vertices (spheres and capsules).
  void StitchRows(int rows, int segments);
  // The bounds grown by the vertices from firstNew on.
  void ExtendBounds(std::size_t firstNew);

  Bounds bounds_;
  std::size_t boundedVertices_ = 0;  // how many of the positions bounds_ was made from
};

}  // namespace liftload
