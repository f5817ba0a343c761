#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "backends/sdl/gl_object.h"

namespace liftload {

// Which GLSL dialect a shader is compiled as. Our sources keep to what both accept, so one
// text serves the desktop (OpenGL 3.3 core) and a phone or browser (OpenGL ES 3.0).
enum class GlslDialect { Desktop330, Es300 };

// A linked vertex + fragment program. The sources carry no #version line; it is added here.
class ShaderProgram {
 public:
  // The source with the dialect's version line in front.
  static std::string WithVersion(std::string_view body, GlslDialect dialect);

  // Compiles and links; on failure program() is empty and error() says why.
  ShaderProgram(std::string_view vertexBody, std::string_view fragmentBody,
                GlslDialect dialect = GlslDialect::Desktop330);

  bool ok() const { return static_cast<bool>(program_); }
  const std::string& error() const { return error_; }
  GLuint id() const { return program_.id(); }

  void Use() const { glUseProgram(program_.id()); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }
  void Set(const char* name, const glm::mat4& value) const;
  void Set(const char* name, const glm::vec4& value) const;
  void Set(const char* name, const glm::vec3& value) const;
  void Set(const char* name, const glm::vec2& value) const;
  void Set(const char* name, float value) const;
  void Set(const char* name, int value) const;

 private:
  GlObject Compile(GLenum type, std::string_view body, GlslDialect dialect);

  GlObject program_;
  std::string error_;
};

}  // namespace liftload
