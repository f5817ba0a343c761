// Every shader the desktop draws with also builds as GLSL ES 3.00, so that a phone or browser
// front end can reuse the sources. Needs an OpenGL ES 3.0 context (Mesa provides one through
// SDL's offscreen driver when there is no display); fails where none can be made. Programs also
// build after the compiler's own memory is handed back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "backends/gl/cache_shaders.h"
#include "backends/gl/gl_api.h"
#include "backends/gl/gl_object.h"
#include "backends/gl/scene_shaders.h"
#include "backends/gl/shader_program.h"
#include "backends/gl/ui_shaders.h"
#include "backends/sdl/sdl_handles.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace liftload {
namespace {

class ShaderDialectTest : public ::testing::TestWithParam<GlslDialect> {
 protected:
  void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
    __lsan_disable();  // Mesa keeps its compiler's caches for the life of the process
#endif
    if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
      SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      FAIL() << "no video: " << SDL_GetError();
    }
    bool es = GetParam() == GlslDialect::Es300;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    window_.reset(SDL_CreateWindow("shaders", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (window_) {
      context_.reset(SDL_GL_CreateContext(window_.get()));
    }
    if (!context_) {
      FAIL() << "no OpenGL context of this kind (Mesa with OpenGL 3.3 and ES 3.0 is needed): "
             << SDL_GetError();
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).rfind("OpenGL ES", 0) == 0, es) << version;
  }

  // Runs after a skipped SetUp too, when the handles may be null. The context goes before its
  // window, and both before the video subsystem.
  void TearDown() override {
    context_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#ifdef __SANITIZE_ADDRESS__
    // Pairs with the __lsan_disable in SetUp; the two calls must balance.
    __lsan_enable();
#endif
  }

  // Needs the context from SetUp to be current. A failure is reported with the program's error
  // text and does not stop the test, so one run names all the shaders that do not build.
  void ExpectBuilds(const char* what, const std::string& vertex, const std::string& fragment) {
    ShaderProgram program(vertex, fragment, GetParam());
    EXPECT_TRUE(program.ok()) << what << ": " << program.error();
  }

  SdlWindowPtr window_;
  // Declared after window_ so that it is destroyed first if TearDown has not already released it.
  GlContextPtr context_;
};

TEST_P(ShaderDialectTest, SceneShadersBuild) {
  ExpectBuilds("lit", SceneShaders::LIT_VERTEX, SceneShaders::LIT_FRAGMENT);
  ExpectBuilds("shadow blob", SceneShaders::LIT_VERTEX, SceneShaders::BLOB_FRAGMENT);
}

TEST_P(ShaderDialectTest, CacheShadersBuild) {
  ExpectBuilds("layer restore", CacheShaders::LAYER_RESTORE_VERTEX,
               CacheShaders::LAYER_RESTORE_FRAGMENT);
  ExpectBuilds("layer colour", CacheShaders::LAYER_COLOR_VERTEX,
               CacheShaders::LAYER_COLOR_FRAGMENT);
  ExpectBuilds("impostor", CacheShaders::IMPOSTOR_VERTEX, CacheShaders::IMPOSTOR_FRAGMENT);
  const std::string layerDepth = CacheShaders::LAYER_DEPTH_TEST;
  ExpectBuilds("shadow blob over the layer", SceneShaders::LIT_VERTEX,
               layerDepth + SceneShaders::BLOB_FRAGMENT);
  ExpectBuilds("impostor over the layer", CacheShaders::IMPOSTOR_VERTEX,
               layerDepth + CacheShaders::IMPOSTOR_FRAGMENT);
}

TEST_P(ShaderDialectTest, UiShadersBuild) {
  ExpectBuilds("basic UI", UiShaders::VERTEX, UiShaders::BASIC_FRAGMENT);
  ExpectBuilds("UI text", UiShaders::VERTEX, UiShaders::TEXT_FRAGMENT);
  ExpectBuilds("UI filtered text", UiShaders::VERTEX, UiShaders::FILTERED_TEXT_FRAGMENT);
  ExpectBuilds("flat UI", UiShaders::FLAT_VERTEX, UiShaders::FLAT_FRAGMENT);
}

// One triangle over the whole target, in one colour.
const char* const FILL_VERTEX = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";
const char* const FILL_FRAGMENT = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = uColor;
}
)";

// The pixel in the middle of an offscreen target of 4 x 4 after program fills it with color.
glm::ivec4 FilledPixel(const ShaderProgram& program, const glm::vec4& color) {
  GlObject target = GlObject::Renderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, target.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
  GlObject framebuffer = GlObject::Framebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.id());
  GlObject vertexArray = GlObject::VertexArray();
  glBindVertexArray(vertexArray.id());
  glViewport(0, 0, 4, 4);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  program.Use();
  program.Set("uColor", color);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  std::uint8_t pixel[4] = {0, 0, 0, 0};
  glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// The window hands the compiler's own memory back after each frame that made programs: a
// program started before the release still builds, and one made after it builds and draws.
TEST_P(ShaderDialectTest, ProgramsBuildAndDrawAroundACompilerRelease) {
  ShaderProgram before(FILL_VERTEX, FILL_FRAGMENT, GetParam());
  EXPECT_TRUE(ShaderProgram::compilerInUse());
  ShaderProgram::ReleaseCompiler();
  EXPECT_FALSE(ShaderProgram::compilerInUse());
  ASSERT_TRUE(before.ok()) << before.error();  // its verdict asked for after the release
  EXPECT_EQ(FilledPixel(before, {1.0f, 0.0f, 1.0f, 1.0f}), glm::ivec4(255, 0, 255, 255));

  ShaderProgram after(UiShaders::VERTEX, UiShaders::BASIC_FRAGMENT, GetParam());
  ShaderProgram filler(FILL_VERTEX, FILL_FRAGMENT, GetParam());
  EXPECT_TRUE(ShaderProgram::compilerInUse());
  EXPECT_TRUE(after.ok()) << after.error();
  ASSERT_TRUE(filler.ok()) << filler.error();
  EXPECT_EQ(FilledPixel(filler, {0.0f, 1.0f, 0.0f, 1.0f}), glm::ivec4(0, 255, 0, 255));
  ShaderProgram::ReleaseCompiler();
  ShaderProgram::ReleaseCompiler();  // nothing made since: nothing to hand back
  EXPECT_FALSE(ShaderProgram::compilerInUse());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The lambda names the runs, so a failure reads as Es300 or Desktop330 instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Dialects, ShaderDialectTest,
                         ::testing::Values(GlslDialect::Desktop330, GlslDialect::Es300),
                         [](const auto& info) {
                           return info.param == GlslDialect::Es300 ? std::string("Es300")
                                                                   : std::string("Desktop330");
                         });

}  // namespace
}  // namespace liftload
