#pragma once

#include "backends/gl/gl_api.h"

namespace liftload {

// Owns one OpenGL object name (buffer, vertex array, texture, shader, program, framebuffer or
// renderbuffer) and deletes it with the matching call. Move-only; must die while its context is
// current.
class GlObject {
 public:
  using Deleter = void (*)(GLuint);

  GlObject() = default;
  GlObject(GLuint id, Deleter deleter) : id_(id), deleter_(deleter) {}
  ~GlObject() { Reset(); }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  GlObject(GlObject&& other) noexcept : id_(other.id_), deleter_(other.deleter_) { other.id_ = 0; }
  GlObject& operator=(GlObject&& other) noexcept;

  static GlObject Buffer();
  static GlObject VertexArray();
  static GlObject Texture();
  static GlObject Shader(GLenum type);
  static GlObject Program();
  static GlObject Framebuffer();
  static GlObject Renderbuffer();

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset();

 private:
  GLuint id_ = 0;
  Deleter deleter_ = nullptr;
};

}  // namespace liftload
