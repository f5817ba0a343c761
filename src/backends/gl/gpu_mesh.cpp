#include "backends/gl/gpu_mesh.h"

#include <vector>

#include "backends/gl/mesh_batcher.h"

namespace liftload {

namespace {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
};

std::vector<Vertex> Interleave(const Mesh& mesh) {
  std::vector<Vertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = mesh.positions[i];
    vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    vertices[i].color = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
  }
  return vertices;
}

// Mesa turns a vertex array whose attributes changed more than four times into a "dynamic"
// one, which hands its attributes to the driver in another layout; the software rasteriser then
// compiles the vertex code of each program drawn with it a second time, and keeps both. Every
// draw points the instance attributes anew, so each vertex array soon gets there: it is made to
// at once, by empty draws before its first real one.
constexpr std::size_t SETTLING_ROUNDS = 5;

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GpuMesh::GpuMesh(const Mesh& mesh)
    : vertexArray_(GlObject::VertexArray()),
      vertices_(GlObject::Buffer()),
      indices_(GlObject::Buffer()),
      indexCount_(static_cast<GLsizei>(mesh.indices.size())) {
  std::vector<Vertex> vertices = Interleave(mesh);
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(POSITION);
  glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(NORMAL);
  glVertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(COLOR);
  glVertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        Offset(offsetof(Vertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  for (GLuint location = INSTANCE_MODEL; location <= INSTANCE_COLOR; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  SettleLayout();
  glBindVertexArray(0);
}

// Draws of no instance, each after the instance attributes moved; only with a program in use,
// without which a draw is an error.
void GpuMesh::SettleLayout() const {
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  if (program == 0 || indexCount_ == 0) {
    return;
  }
  for (std::size_t round = 0; round < SETTLING_ROUNDS; ++round) {
    PointInstanceAttributes(vertices_.id(), round * sizeof(InstanceData));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, 0);
  }
}

void GpuMesh::PointInstanceAttributes(GLuint instanceBuffer, std::size_t byteOffset) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(
        INSTANCE_MODEL + column, 4, GL_FLOAT, GL_FALSE, stride,
        Offset(byteOffset + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(INSTANCE_NORMAL + 0, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(byteOffset + offsetof(InstanceData, normal0)));
  glVertexAttribPointer(INSTANCE_NORMAL + 1, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(byteOffset + offsetof(InstanceData, normal1)));
  glVertexAttribPointer(INSTANCE_NORMAL + 2, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(byteOffset + offsetof(InstanceData, normal2)));
  glVertexAttribPointer(INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(byteOffset + offsetof(InstanceData, color)));
}

void GpuMesh::DrawInstances(GLuint instanceBuffer, std::size_t byteOffset, int count) const {
  if (count <= 0 || indexCount_ == 0) {
    return;
  }
  glBindVertexArray(vertexArray_.id());
  PointInstanceAttributes(instanceBuffer, byteOffset);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace liftload
