#pragma once

#include <cstddef>

#include "backends/gl/gl_object.h"
#include "platform/mesh.h"

namespace liftload {

// A mesh uploaded once into a vertex array: interleaved position, normal and colour (white
// where the mesh has none), 32-bit indices. The per-instance attributes come from a separate
// buffer handed to each draw.
class GpuMesh {
 public:
  // Attribute locations the scene shaders declare.
  static constexpr GLuint POSITION = 0;
  static constexpr GLuint NORMAL = 1;
  static constexpr GLuint COLOR = 2;
  static constexpr GLuint INSTANCE_MODEL = 3;   // four vec4 columns: 3..6
  static constexpr GLuint INSTANCE_NORMAL = 7;  // three vec3 columns: 7..9
  static constexpr GLuint INSTANCE_COLOR = 10;

  explicit GpuMesh(const Mesh& mesh);

  // Draws `count` instances whose data starts at byteOffset in instanceBuffer.
  void DrawInstances(GLuint instanceBuffer, std::size_t byteOffset, int count) const;

 private:
  void PointInstanceAttributes(GLuint instanceBuffer, std::size_t byteOffset) const;
  // Brings the vertex array to the layout the driver keeps for it once it has changed a few
  // times, so that no program is compiled for the first one as well.
  void SettleLayout() const;

  GlObject vertexArray_;
  GlObject vertices_;
  GlObject indices_;
  GLsizei indexCount_ = 0;
};

}  // namespace liftload
