#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/font_set.h"
#include "backends/sdl/gl_object.h"
#include "backends/sdl/shader_program.h"
#include "backends/sdl/text_texture_cache.h"
#include "backends/sdl/ui_sprites.h"
#include "platform/ui/rect.h"

namespace liftload {

class Graphic;
class Image;
class NoticeToast;
class Scene;
class Text;

// Draws the UI canvases over the 3D scene, back to front as Canvas orders them: images as
// rounded rectangles (with a soft shadow under raised panels and buttons) or as pictures drawn
// in code, texts through SDL_ttf, then the notice toast on top. A button shows its pressed and
// unpressable looks through Graphic::DrawColor; under an unpressable one the colours are also
// washed towards grey. RectMask2D clipping becomes a scissor rectangle.
class UiRenderer {
 public:
  static std::unique_ptr<UiRenderer> Create(std::string& whyNot,
                                            std::vector<std::string>& warnings);

  void Render(Scene& scene, glm::ivec2 drawableSize, const NoticeToast& toast);
  // Draw calls of the last Render.
  int drawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 local;
    glm::vec2 halfSize;
    glm::vec4 color;
    glm::vec2 uv;
    glm::vec4 shape;  // UiShape, corner radius, inset and edge softness in pixels
  };
  struct Quad {
    Rect screen;
    UiShape shape = UiShape::RoundedRect;
    glm::vec4 color{1.0f};
    float radius = 0.0f;  // corner radius in pixels
    float blur = 0.0f;    // a shadow's blur in pixels; 0: a crisp edge
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
  };

  UiRenderer(ShaderProgram basic, ShaderProgram text, std::unique_ptr<FontSet> fonts);

  void DrawGraphic(const Graphic& graphic);
  void DrawImage(const Image& image, const Rect& screen, const glm::vec4& color, float scale);
  void DrawText(const Text& text, const Rect& screen, const glm::vec4& color, float scale);
  void DrawToast(const NoticeToast& toast);
  void DrawTextBlock(const TextTexture& texture, glm::vec2 topLeft, const glm::vec4& color);

  void Push(const Quad& quad);
  // The program that draws a shape, compiled on first use (pictures).
  const ShaderProgram& ProgramFor(UiShape shape);
  void UseProgram(const ShaderProgram& program);
  void UseTexture(GLuint texture);
  void UseClip(const std::optional<Rect>& clip);
  void Flush();

  ShaderProgram basic_;
  ShaderProgram text_;
  std::map<UiShape, std::unique_ptr<ShaderProgram>> pictures_;
  const ShaderProgram* program_ = nullptr;
  std::unique_ptr<FontSet> fonts_;
  TextTextureCache texts_;
  GlObject vertexArray_;
  GlObject vertexBuffer_;
  GlObject whiteTexture_;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0;
  std::optional<Rect> clip_;
  glm::ivec2 screen_{1};
  int drawCalls_ = 0;
};

}  // namespace liftload
