/*
 * Draws the UI as textured or shaped quads gathered in one vertex batch. Render walks the canvases
 * and hands each graphic to DrawGraphic, which goes on to images or texts; these and the toast end
 * in Push, which adds two triangles to the batch. The program, the texture and the clip are shared
 * state: changing one first flushes the batch, so queued quads are drawn with the state they were
 * pushed under. Callers therefore set texture and clip before Push, while Push picks the program
 * itself.
 */
#include "backends/sdl/ui_renderer.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "backends/sdl/notice_toast.h"
#include "backends/sdl/ui_shaders.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace liftload {

namespace {

constexpr float SHADOW_BLUR = 14.0f;   // canvas units
constexpr float SHADOW_OFFSET = 6.0f;  // canvas units, downwards
constexpr float SHADOW_ALPHA = 0.20f;
constexpr float UNPRESSABLE_GREY = 0.65f;  // how far colours move towards their grey
constexpr float TOAST_FONT = 40.0f;        // canvas units
constexpr float TOAST_PADDING = 28.0f;     // canvas units
constexpr float TOAST_CENTRE_Y = 0.84f;    // fraction of the screen height

glm::vec4 Washed(const glm::vec4& color) {
  float grey = glm::dot(glm::vec3(color), glm::vec3(0.299f, 0.587f, 0.114f));
  glm::vec3 washed = glm::mix(glm::vec3(color), glm::vec3(grey * 0.9f + 0.08f), UNPRESSABLE_GREY);
  return {washed, color.a};
}

bool UnderUnpressable(const Graphic& graphic) {
  const Selectable* selectable = graphic.gameObject().GetComponentInParent<Selectable>();
  return selectable != nullptr && !selectable->interactable;
}

// The screen scale of the canvas reference: a 1080 x 1920 screen has 1.
float ReferenceScale(glm::ivec2 screen) {
  // The geometric mean of the width and height ratios: 2160 x 3840 gives 2, and 540 x 1920 gives
  // about 0.71.
  return std::sqrt(static_cast<float>(screen.x) / 1080.0f * static_cast<float>(screen.y) / 1920.0f);
}

// The square sits in the middle of the longer side: 100 x 60 at x = 10 becomes 60 x 60 at x = 30.
Rect Square(const Rect& r) {
  float side = std::min(r.width, r.height);
  return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

}  // namespace

// Returns null with the reason in whyNot when the two base programs or the fonts fail. Picture
// programs are not built here, so a failing one does not stop the UI. Needs a current GL context.
std::unique_ptr<UiRenderer> UiRenderer::Create(std::string& whyNot,
                                               std::vector<std::string>& warnings) {
  ShaderProgram basic(UiShaders::VERTEX, UiShaders::BASIC_FRAGMENT);
  ShaderProgram text(UiShaders::VERTEX, UiShaders::TEXT_FRAGMENT);
  if (!basic.ok() || !text.ok()) {
    whyNot = "UI shaders do not build: " + basic.error() + text.error();
    return nullptr;
  }
  std::unique_ptr<FontSet> fonts = FontSet::Open(whyNot, warnings);
  if (!fonts) {
    return nullptr;
  }
  return std::unique_ptr<UiRenderer>(
      new UiRenderer(std::move(basic), std::move(text), std::move(fonts)));
}

// texts_ is built from *fonts_, so fonts_ must stay declared before it in the class: members are
// initialised in the order of declaration, not of this list.
UiRenderer::UiRenderer(ShaderProgram basic, ShaderProgram text, std::unique_ptr<FontSet> fonts)
    : basic_(std::move(basic)),
      text_(std::move(text)),
      fonts_(std::move(fonts)),
      texts_(TextRasterizer(*fonts_)),
      vertexArray_(GlObject::VertexArray()),
      vertexBuffer_(GlObject::Buffer()),
      whiteTexture_(GlObject::Texture()) {
  // The vertex array remembers the layout and the buffer each attribute reads, so a later draw
  // only has to bind the array again.
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  auto attribute = [](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  // The locations and sizes must match the layout lines of UiShaders::VERTEX.
  attribute(0, 2, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, local));
  attribute(2, 2, offsetof(Vertex, halfSize));
  attribute(3, 4, offsetof(Vertex, color));
  attribute(4, 2, offsetof(Vertex, uv));
  attribute(5, 4, offsetof(Vertex, shape));
  glBindVertexArray(0);

  const std::uint8_t white = 255;
  glBindTexture(GL_TEXTURE_2D, whiteTexture_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  // The default minifying filter expects mipmaps; with this single level the texture would count
  // as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void UiRenderer::Render(Scene& scene, glm::ivec2 drawableSize, const NoticeToast& toast) {
  drawCalls_ = 0;
  // At least 1 x 1, because the vertex shader divides by the screen size.
  screen_ = glm::max(drawableSize, glm::ivec2(1));
  glViewport(0, 0, screen_.x, screen_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: half-transparent paint over
  // alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Forgetting the last program makes UseProgram bind again and send the new screen size, even if
  // basic_ was the last one used here.
  program_ = nullptr;
  UseProgram(basic_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_.id());
  // Texture and clip are set directly, without a flush, since the previous Render left the batch
  // empty.
  texture_ = whiteTexture_.id();
  clip_.reset();
  glDisable(GL_SCISSOR_TEST);

  for (Canvas* canvas : Canvas::AllInDrawOrder(scene)) {
    for (const Graphic* graphic : canvas->GraphicsInDrawOrder()) {
      DrawGraphic(*graphic);
    }
  }
  // The toast must not be cut by the mask of the last graphic.
  UseClip(std::nullopt);
  DrawToast(toast);
  // Draws what is still queued; it has to come before the scissor test and the vertex array are
  // switched off, and before the text cache ends its frame.
  Flush();
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  texts_.EndFrame();
}

void UiRenderer::DrawGraphic(const Graphic& graphic) {
  const RectTransform* rect = graphic.rectTransform();
  if (rect == nullptr || !graphic.IsDrawn()) {
    return;
  }
  glm::vec4 color = graphic.DrawColor();
  if (color.a <= 0.0f) {
    return;
  }
  if (UnderUnpressable(graphic)) {
    color = Washed(color);
  }
  Rect screen = rect->ScreenRect();
  std::optional<Rect> clip = graphic.ScreenClipRect();
  // An empty clip hides the graphic entirely, so it is left out before it can cost a flush.
  if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) {
    return;
  }
  UseClip(clip);
  // A mirrored rectangle has a negative scale, which would turn radii and font sizes negative.
  float scale = std::abs(rect->ScreenScale().y);
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    DrawImage(*image, screen, color, scale);
  } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    DrawText(*text, screen, color, scale);
  }
}

void UiRenderer::DrawImage(const Image& image, const Rect& screen, const glm::vec4& color,
                           float scale) {
  UiShape shape = UiSprites::ShapeFor(image.sprite);
  if (UiSprites::IsPicture(shape)) {
    Push({Square(screen), shape, color, 0.0f, 0.0f});
    return;
  }
  float radius = image.cornerRadius * scale;
  // Only rounded, nearly opaque boxes narrower than 95% of the screen cast a shadow; on a 1080
  // pixel screen the limit is 1026.
  bool raised =
      radius > 0.0f && color.a > 0.9f && screen.width < static_cast<float>(screen_.x) * 0.95f;
  if (raised) {
    float blur = SHADOW_BLUR * scale;
    // The quad grows by the blur on each side because the shader insets the box by the same
    // amount. At scale 1 a 200 x 100 panel at (50, 50) gets a 228 x 128 quad at (36, 42).
    Rect shadow{screen.x - blur, screen.y - blur + SHADOW_OFFSET * scale,
                screen.width + blur * 2.0f, screen.height + blur * 2.0f};
    Push({shadow, UiShape::Shadow, {0.08f, 0.09f, 0.14f, SHADOW_ALPHA * color.a}, radius, blur});
  }
  Push({screen, UiShape::RoundedRect, color, radius, 0.0f});
}

void UiRenderer::DrawText(const Text& text, const Rect& screen, const glm::vec4& color,
                          float scale) {
  if (text.text.empty()) {
    return;
  }
  // Glyphs are made at their final size on the screen instead of being stretched: font size 40 at
  // scale 0.7 asks for 28 pixels.
  int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
  float across = HorizontalFraction(text.alignment);
  const TextTexture* block = texts_.Get(text.text, pixels, text.bold, across);
  if (block == nullptr) {
    return;
  }
  float down = VerticalFraction(text.alignment);
  // The fraction shares out the free space: a 100 pixel block in a 300 pixel rectangle at 0.5
  // starts 100 pixels in. A block wider than its rectangle gets a negative offset and sticks out
  // on both sides.
  glm::vec2 topLeft{screen.x + (screen.width - static_cast<float>(block->size.x)) * across,
                    screen.y + (screen.height - static_cast<float>(block->size.y)) * down};
  DrawTextBlock(*block, topLeft, color);
}

void UiRenderer::DrawTextBlock(const TextTexture& texture, glm::vec2 topLeft,
                               const glm::vec4& color) {
  // Whole pixels keep the glyphs as sharp as SDL_ttf drew them.
  topLeft = glm::round(topLeft);
  UseTexture(texture.texture.id());
  Push({{topLeft.x, topLeft.y, static_cast<float>(texture.size.x),
         static_cast<float>(texture.size.y)},
        UiShape::Text,
        color,
        0.0f,
        0.0f});
  // Going back to the white texture flushes the block just pushed, so each text is a draw call of
  // its own.
  UseTexture(whiteTexture_.id());
}

void UiRenderer::DrawToast(const NoticeToast& toast) {
  if (!toast.visible()) {
    return;
  }
  float scale = ReferenceScale(screen_);
  int pixels = static_cast<int>(std::lround(TOAST_FONT * scale));
  const TextTexture* block = texts_.Get(toast.text(), pixels, false, 0.5f);
  if (block == nullptr) {
    return;
  }
  float opacity = toast.opacity();
  float padding = TOAST_PADDING * scale;
  // The height grows by 1.2 paddings in all, which is why the text starts 0.6 of a padding below
  // the top. The radius of half the height makes the ends round.
  glm::vec2 size = glm::vec2(block->size) + glm::vec2(padding * 2.0f, padding * 1.2f);
  Rect pill{(static_cast<float>(screen_.x) - size.x) * 0.5f,
            static_cast<float>(screen_.y) * TOAST_CENTRE_Y - size.y * 0.5f, size.x, size.y};
  Push({pill, UiShape::RoundedRect, {0.13f, 0.14f, 0.19f, 0.9f * opacity}, size.y * 0.5f, 0.0f});
  DrawTextBlock(*block, {pill.x + padding, pill.y + padding * 0.6f}, {1.0f, 1.0f, 1.0f, opacity});
}

void UiRenderer::Push(const Quad& quad) {
  const Rect& r = quad.screen;
  if (r.width <= 0.0f || r.height <= 0.0f) {
    return;
  }
  // Must come before the vertices are added: a change of program flushes the batch, and this quad
  // belongs to the new one.
  UseProgram(ProgramFor(quad.shape));
  glm::vec2 half{r.width * 0.5f, r.height * 0.5f};
  // A shadow is the rounded box inset by its blur and softened over twice the blur.
  glm::vec4 shape{static_cast<float>(static_cast<int>(quad.shape)), quad.radius, quad.blur,
                  quad.blur > 0.0f ? quad.blur * 2.0f : 1.0f};
  // Takes fractions of the rectangle from its top-left corner. For a 200 x 100 quad, (0, 0) has
  // the local position (-100, 50).
  auto corner = [&](float fx, float fy) {
    // Local coordinates have y up, as the distance functions are written.
    return Vertex{
        {r.x + r.width * fx, r.y + r.height * fy},
        {(fx - 0.5f) * r.width, (0.5f - fy) * r.height},
        half,
        quad.color,
        {glm::mix(quad.uvMin.x, quad.uvMax.x, fx), glm::mix(quad.uvMin.y, quad.uvMax.y, fy)},
        shape};
  };
  Vertex a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

const ShaderProgram& UiRenderer::ProgramFor(UiShape shape) {
  if (shape == UiShape::Text) {
    return text_;
  }
  if (!UiSprites::IsPicture(shape)) {
    return basic_;
  }
  // The entry stays even if the build fails, so the error is printed once and not on every frame.
  std::unique_ptr<ShaderProgram>& program = pictures_[shape];
  if (!program) {
    std::string fragment =
        fmt::format("#define PICTURE {}\n{}", static_cast<int>(shape), UiShaders::PICTURE_FRAGMENT);
    program = std::make_unique<ShaderProgram>(UiShaders::VERTEX, fragment);
    if (!program->ok()) {
      std::cerr << "UI picture shader " << static_cast<int>(shape) << ": " << program->error()
                << "\n";
    }
  }
  // A picture without a working program appears as a plain square in its colour, since pictures
  // are pushed with radius and blur 0.
  return program->ok() ? *program : basic_;
}

// Programs are compared by address, so they must not move while program_ points at them; the
// pictures' ones are held by pointer for that. Uniforms belong to a program, so they are sent at
// each switch.
void UiRenderer::UseProgram(const ShaderProgram& program) {
  if (&program == program_) {
    return;
  }
  Flush();
  program_ = &program;
  program.Use();
  program.Set("uScreenSize", glm::vec2(screen_));
  program.Set("uTexture", 0);
}

// Only notes the texture; Flush binds it, so other binds made between two pushes do no harm.
void UiRenderer::UseTexture(GLuint texture) {
  if (texture != texture_) {
    Flush();
    texture_ = texture;
  }
}

void UiRenderer::UseClip(const std::optional<Rect>& clip) {
  if (clip == clip_) {
    return;
  }
  Flush();
  clip_ = clip;
  if (!clip_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Scissor boxes count from the lower-left corner.
  glEnable(GL_SCISSOR_TEST);
  // Rounded outwards so that partly covered pixels stay visible: x = 10.4 with width 20.2 becomes
  // 10 to 31, a width of 21.
  auto x = static_cast<GLint>(std::floor(clip_->x));
  auto top = static_cast<GLint>(std::floor(clip_->y));
  auto width = static_cast<GLsizei>(std::ceil(clip_->x + clip_->width)) - x;
  auto height = static_cast<GLsizei>(std::ceil(clip_->y + clip_->height)) - top;
  // On a 1920 pixel high screen, top 100 and height 300 give y = 1520. Negative sizes would be a
  // GL error.
  glScissor(x, screen_.y - top - height, std::max(width, 0), std::max(height, 0));
}

// Empty batches return early, so state changes with nothing queued cost no draw call and are not
// counted.
void UiRenderer::Flush() {
  if (vertices_.empty()) {
    return;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
  ++drawCalls_;
}

}  // namespace liftload
