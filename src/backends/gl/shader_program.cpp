#include "backends/gl/shader_program.h"

#include "backends/gl/gl_loader.h"

#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace liftload {

namespace {

// The reported length counts the closing zero and is 0 when there is no log; the buffer of at
// least one zeroed char then still reads as an empty string.
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return std::string(log.data());
}

// Lets the driver compile on threads of its own where it offers to; asked once per process
// (the setting belongs to the context, and the game has one).
void CompileInBackgroundWhereOffered() {
  static bool asked = false;
  if (asked) {
    return;
  }
  asked = true;
  if (!GlLoader::HasExtension("GL_KHR_parallel_shader_compile")) {
    return;
  }
  using SetThreads = void(APIENTRY*)(GLuint);
  if (auto set = reinterpret_cast<SetThreads>(GlLoader::Find("glMaxShaderCompilerThreadsKHR"))) {
    set(0xFFFFFFFFu);  // as many as the driver likes
  }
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
  CompileInBackgroundWhereOffered();
  compilerInUse_ = true;
  vertex_ = Compile(GL_VERTEX_SHADER, vertexBody, dialect);
  fragment_ = Compile(GL_FRAGMENT_SHADER, fragmentBody, dialect);
  program_ = GlObject::Program();
  glAttachShader(program_.id(), vertex_.id());
  glAttachShader(program_.id(), fragment_.id());
  glLinkProgram(program_.id());
}

// Only a hint to the driver: a program started before and still waiting for its verdict is
// compiled and linked all the same (Mesa brings its library back for a compile or link that
// needs it), so a release too early costs time, never a program.
void ShaderProgram::ReleaseCompiler() {
  if (!compilerInUse_) {
    return;
  }
  compilerInUse_ = false;
  glReleaseShaderCompiler();
}

GlObject ShaderProgram::Compile(GLenum type, std::string_view body, GlslDialect dialect) {
  GlObject shader = GlObject::Shader(type);
  std::string source = WithVersion(body, dialect);
  const char* text = source.c_str();
  // GL copies the text during this call, so the local string may go when the function returns.
  glShaderSource(shader.id(), 1, &text, nullptr);
  glCompileShader(shader.id());
  return shader;
}

void ShaderProgram::Finish() const {
  if (finished_) {
    return;
  }
  finished_ = true;
  for (const GlObject* shader : {&vertex_, &fragment_}) {
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader->id(), GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
      error_ += fmt::format("{} shader: {}", shader == &vertex_ ? "vertex" : "fragment",
                            InfoLog(shader->id(), false));
    }
  }
  GLint linked = GL_FALSE;
  // After a failed compile the link is not queried: its log would add nothing, and linked stays
  // GL_FALSE, so the program is dropped below.
  if (error_.empty()) {
    glGetProgramiv(program_.id(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      error_ = "link: " + InfoLog(program_.id(), true);
    }
  }
  // Detached while the ids are still held; GL keeps a deleted shader alive for as long as it is
  // attached to a program.
  glDetachShader(program_.id(), vertex_.id());
  glDetachShader(program_.id(), fragment_.id());
  vertex_ = {};
  fragment_ = {};
  if (linked != GL_TRUE) {
    program_ = {};
  }
}

// As with every overload here, the value goes to the program currently in use, so call Use()
// first. A name that is not an active uniform gives location -1, which GL silently ignores. glm
// stores columns first, as GL expects, hence no transpose.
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
// Samplers are set through this one too: their value is the texture unit's index, and GL rejects a
// float for them.
void ShaderProgram::Set(const char* name, int value) const {
  glUniform1i(Uniform(name), value);
}

}  // namespace liftload
