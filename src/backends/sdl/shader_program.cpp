/*
 * Builds a GL program from two shader bodies and sets its uniforms by name. The constructor does
 * all the work: each body gets its version header, is compiled, and the two are linked. Failures
 * do not throw but leave their text in error_ and program_ empty, so callers check ok() first. A
 * GL context must be current throughout.
 */
#include "backends/sdl/shader_program.h"

#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace liftload {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL's length counts the closing zero and is 0 when there is no log. One zeroed byte is the
  // least kept, so that case reads as an empty string.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return std::string(log.data());
}

}  // namespace

std::string ShaderProgram::WithVersion(std::string_view body, GlslDialect dialect) {
  // ES needs a default float precision in fragment shaders; desktop GLSL accepts and ignores it.
  std::string header = dialect == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
  header += "precision highp float;\n";
  return header + std::string(body);
}

ShaderProgram::ShaderProgram(std::string_view vertexBody, std::string_view fragmentBody,
                             GlslDialect dialect) {
  GlObject vertex = Compile(GL_VERTEX_SHADER, vertexBody, dialect);
  GlObject fragment = Compile(GL_FRAGMENT_SHADER, fragmentBody, dialect);
  // Tested only after both compiles, so that error_ can hold the messages of both shaders.
  if (!vertex || !fragment) {
    return;
  }
  GlObject program = GlObject::Program();
  glAttachShader(program.id(), vertex.id());
  glAttachShader(program.id(), fragment.id());
  glLinkProgram(program.id());
  GLint linked = GL_FALSE;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    error_ = "link: " + InfoLog(program.id(), true);
    return;
  }
  // GL keeps a deleted shader alive while it is attached to a program; the linked program no
  // longer needs either.
  glDetachShader(program.id(), vertex.id());
  glDetachShader(program.id(), fragment.id());
  // Assigned only after a successful link, which is what makes ok() true.
  program_ = std::move(program);
}

GlObject ShaderProgram::Compile(GLenum type, std::string_view body, GlslDialect dialect) {
  GlObject shader = GlObject::Shader(type);
  std::string source = WithVersion(body, dialect);
  const char* text = source.c_str();
  glShaderSource(shader.id(), 1, &text, nullptr);
  glCompileShader(shader.id());
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    // Appended, since the other shader may have left its message already.
    error_ += fmt::format("{} shader: {}", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                          InfoLog(shader.id(), false));
    return {};
  }
  return shader;
}

// The glUniform calls write to the program in use, so Use() comes before any Set(). A name the
// linked program lacks gives location -1, which GL silently ignores. The matrix goes untransposed
// because glm stores columns first, as GL does.
void ShaderProgram::Set(const char* name, const glm::mat4& value) const {
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::vec4& value) const {
  glUniform4fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::vec3& value) const {
  glUniform3fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const glm::vec2& value) const {
  glUniform2fv(Uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, float value) const {
  glUniform1f(Uniform(name), value);
}
void ShaderProgram::Set(const char* name, int value) const {
  glUniform1i(Uniform(name), value);
}

}  // namespace liftload
