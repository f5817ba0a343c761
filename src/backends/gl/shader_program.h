#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "backends/gl/gl_object.h"

namespace liftload {

// Which GLSL dialect a shader is compiled as. Our sources keep to what both accept, so one
// text serves the desktop (OpenGL 3.3 core) and a phone or browser (OpenGL ES 3.0).
enum class GlslDialect { Desktop330, Es300 };
// The dialect of the context this build draws in: WebGL 2 in a browser.
#ifdef __EMSCRIPTEN__
inline constexpr GlslDialect NATIVE_GLSL_DIALECT = GlslDialect::Es300;
#else
inline constexpr GlslDialect NATIVE_GLSL_DIALECT = GlslDialect::Desktop330;
#endif

// A linked vertex + fragment program. The sources carry no #version line; it is added here.
// Construction only hands the sources to the driver; the program's state is asked for on first
// use (ok(), id(), Use() ...), so that several programs made one after another compile at once
// where the driver compiles in the background (GL_KHR_parallel_shader_compile, switched on
// here where offered), and a program is only waited for when it is needed.
class ShaderProgram {
 public:
  // The source with the dialect's version line in front.
  static std::string WithVersion(std::string_view body, GlslDialect dialect);

  // Starts compiling and linking; on failure ok() is false and error() says why.
  ShaderProgram(std::string_view vertexBody, std::string_view fragmentBody,
                GlslDialect dialect = NATIVE_GLSL_DIALECT);

  // Where a program was made since the last call: tells the driver that the programs made so
  // far are all it needs for now, so that it may let go of its compiler's own state. Mesa
  // builds its library of GLSL's built-in functions at the first compile (about 6 MB) and
  // keeps it until asked; programs made and linked stay as they are, and the next program
  // made brings the library back. Meant for after a burst of programs: once a frame.
  static void ReleaseCompiler();
  // A program was made since the last ReleaseCompiler (in this process).
  static bool compilerInUse() { return compilerInUse_; }

  bool ok() const { return id() != 0; }
  const std::string& error() const {
    Finish();
    return error_;
  }
  GLuint id() const {
    Finish();
    return program_.id();
  }

  void Use() const { glUseProgram(id()); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id(), name); }
  void Set(const char* name, const glm::mat4& value) const;
  void Set(const char* name, const glm::vec4& value) const;
  void Set(const char* name, const glm::vec3& value) const;
  void Set(const char* name, const glm::vec2& value) const;
  void Set(const char* name, float value) const;
  void Set(const char* name, int value) const;

 private:
  static GlObject Compile(GLenum type, std::string_view body, GlslDialect dialect);
  // Waits for the driver's verdict, once; afterwards program_ is the linked program or empty.
  void Finish() const;

  mutable GlObject vertex_;
  mutable GlObject fragment_;
  mutable GlObject program_;
  mutable std::string error_;
  mutable bool finished_ = false;

  static inline bool compilerInUse_ = false;
};

}  // namespace liftload
