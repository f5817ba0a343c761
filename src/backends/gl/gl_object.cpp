/*
 * Pairs each kind of GL name with the function that deletes it, so that GlObject can free any of
 * them through one pointer. The wrappers give the glDelete calls, many of which take a count and
 * an array, the single-argument shape of Deleter.
 */
#include "backends/gl/gl_object.h"

namespace liftload {

namespace {

void DeleteBuffer(GLuint id) {
  glDeleteBuffers(1, &id);
}
void DeleteVertexArray(GLuint id) {
  glDeleteVertexArrays(1, &id);
}
void DeleteTexture(GLuint id) {
  glDeleteTextures(1, &id);
}
void DeleteShader(GLuint id) {
  glDeleteShader(id);
}
void DeleteProgram(GLuint id) {
  glDeleteProgram(id);
}
void DeleteFramebuffer(GLuint id) {
  glDeleteFramebuffers(1, &id);
}
void DeleteRenderbuffer(GLuint id) {
  glDeleteRenderbuffers(1, &id);
}

}  // namespace

GlObject& GlObject::operator=(GlObject&& other) noexcept {
  // Without this test, moving an object onto itself would delete its own name.
  if (this != &other) {
    Reset();
    id_ = other.id_;
    deleter_ = other.deleter_;
    // Ownership has moved; a name left in other would be deleted twice.
    other.id_ = 0;
  }
  return *this;
}

void GlObject::Reset() {
  // GL uses 0 for no object, so a failed creation or a second Reset deletes nothing.
  if (id_ != 0 && deleter_ != nullptr) {
    deleter_(id_);
  }
  id_ = 0;
}

GlObject GlObject::Buffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return {id, &DeleteBuffer};
}

GlObject GlObject::VertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return {id, &DeleteVertexArray};
}

GlObject GlObject::Texture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return {id, &DeleteTexture};
}

GlObject GlObject::Shader(GLenum type) {
  return {glCreateShader(type), &DeleteShader};
}

GlObject GlObject::Program() {
  return {glCreateProgram(), &DeleteProgram};
}

GlObject GlObject::Framebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return {id, &DeleteFramebuffer};
}

GlObject GlObject::Renderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return {id, &DeleteRenderbuffer};
}

}  // namespace liftload
