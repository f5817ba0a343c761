#include "backends/gl/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "backends/gl/ui_damage.h"
#include "backends/gl/ui_shaders.h"
#include "platform/ui/text_anchor.h"

namespace liftload {

namespace {

// What the basic fragment reads of a quad: its shape, corner radius, inset and edge softness.
// A shadow is the rounded box inset by its blur and softened over twice the blur.
glm::vec4 ShapeAttribute(UiShape shape, float radius, float blur) {
  return {static_cast<float>(static_cast<int>(shape)), radius, blur,
          blur > 0.0f ? blur * 2.0f : 1.0f};
}

// Pixels kept between the flat middle of a shape and where its coverage starts to fall: far
// more than the rounding of the interpolated coordinates, so that every pixel the flat program
// fills is one the distance function would have given full coverage.
constexpr float COVERAGE_SLACK = 0.5f;
// A software rasteriser shades blocks of 4 x 4 pixels whole. Cuts moved inwards onto block
// lines keep the flat pieces out of the blocks the edged ones shade anyway.
constexpr float SHADING_BLOCK = 4.0f;

float BlockLineAbove(float v) {
  return std::ceil(v / SHADING_BLOCK) * SHADING_BLOCK;
}
float BlockLineBelow(float v) {
  return std::floor(v / SHADING_BLOCK) * SHADING_BLOCK;
}

bool HasArea(glm::vec2 low, glm::vec2 high) {
  return low.x < high.x && low.y < high.y;
}

// Where a rounded box is cut along one axis, at depths measured in from both edges and moved
// further in to block lines: the edge band ends at band0 / band1, the corners at corner0 /
// corner1, and the covered square inside a round corner starts at square0 / square1. Cuts
// from the low edge never pass the middle, nor those from the high edge, so all stay in order
// (what a clamp empties was never covered).
struct AxisCuts {
  float band0, corner0, square0;
  float band1, corner1, square1;
};

AxisCuts CutsAlong(float low, float high, float band, float corner, float square) {
  float middle = (low + high) * 0.5f;
  auto fromLow = [&](float depth) { return std::min(BlockLineAbove(low + depth), middle); };
  auto fromHigh = [&](float depth) { return std::max(BlockLineBelow(high - depth), middle); };
  return {fromLow(band),  fromLow(corner),  fromLow(square),
          fromHigh(band), fromHigh(corner), fromHigh(square)};
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(std::unique_ptr<TextBitmapSource> texts,
                                               std::string& whyNot) {
  ShaderProgram basic(UiShaders::VERTEX, UiShaders::BASIC_FRAGMENT);
  ShaderProgram flat(UiShaders::FLAT_VERTEX, UiShaders::FLAT_FRAGMENT);
  ShaderProgram text(UiShaders::VERTEX, UiShaders::TEXT_FRAGMENT);
  if (!basic.ok() || !flat.ok() || !text.ok()) {
    whyNot = "UI shaders do not build: " + basic.error() + flat.error() + text.error();
    return nullptr;
  }
  return std::unique_ptr<UiRenderer>(
      new UiRenderer(std::move(basic), std::move(flat), std::move(text), std::move(texts)));
}

UiRenderer::UiRenderer(ShaderProgram basic, ShaderProgram flat, ShaderProgram text,
                       std::unique_ptr<TextBitmapSource> texts)
    : basic_(std::move(basic)),
      flat_(std::move(flat)),
      text_(std::move(text)),
      textSource_(std::move(texts)),
      texts_(*textSource_),
      vertexArray_(GlObject::VertexArray()),
      vertexBuffer_(GlObject::Buffer()),
      whiteTexture_(GlObject::Texture()) {
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  auto attribute = [](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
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
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void UiRenderer::Prepare(const Frame& frame, glm::ivec2 drawableSize, UiDamage* marks) {
  glm::ivec2 screen = glm::max(drawableSize, glm::ivec2(1));
  // The same UI builds the same vertices, commands and marks: they are kept, nothing of the UI
  // changed (the marks, not begun this frame, say so), and the texts they draw stay in use (the
  // cache's frames do not age meanwhile).
  if (SameAsLastPrepared(frame, screen, marks)) {
    return;
  }
  screen_ = screen;
  marks_ = marks;
  Build(frame);
  RememberPrepared(frame);
}

bool UiRenderer::SameAsLastPrepared(const Frame& frame, glm::ivec2 screen,
                                    const UiDamage* marks) const {
  const PreparedUi& last = lastPrepared_;
  if (!last.valid || screen != screen_ || marks != last.marks ||
      frame.ui.size() != last.quads.size()) {
    return false;
  }
  return std::equal(last.quads.begin(), last.quads.end(), frame.ui.begin());
}

void UiRenderer::RememberPrepared(const Frame& frame) {
  PreparedUi& last = lastPrepared_;
  last.quads.assign(frame.ui.begin(), frame.ui.begin() + frame.ui.size());
  last.marks = marks_;
  last.valid = true;
}

void UiRenderer::Build(const Frame& frame) {
  vertices_.clear();
  commands_.clear();
  if (marks_ != nullptr) {
    marks_->BeginFrame(screen_);
  }
  commandStart_ = 0;
  program_ = &basic_;
  texture_ = whiteTexture_.id();
  textureSerial_ = 0;
  blending_ = true;
  clip_.reset();
  for (const UiQuad& quad : frame.ui) {
    DrawQuad(quad);
  }
  UseClip(std::nullopt);
  Flush();
  if (policy_.regroupCommands) {
    Regroup();
  }
  texts_.EndFrame();
}

void UiRenderer::Draw(glm::ivec2 origin, const std::vector<PixelRect>* rects) {
  drawCalls_ = 0;
  windowOrigin_ = origin;
  glViewport(windowOrigin_.x, windowOrigin_.y, screen_.x, screen_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (!commands_.empty()) {
    glEnable(GL_BLEND);
    boundBlending_ = true;
    boundProgram_ = nullptr;
    boundTexture_ = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    // In parts, every quad is cut to the rectangles: as they do not overlap, each pixel is
    // still drawn from the bottom of the UI to its top, with as many draws as whole.
    const bool whole = rects == nullptr;
    std::vector<Command> parts;
    if (!whole) {
      parts = ClipToParts(*rects);
    }
    const std::vector<Vertex>& vertices = whole ? vertices_ : clipped_;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glEnable(GL_SCISSOR_TEST);
    for (const Command& command : whole ? commands_ : parts) {
      Submit(command);
    }
    glBindVertexArray(0);
  }
  // Whatever draws next finds blending on, as it was before the flat middles of opaque shapes.
  glEnable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

namespace {

bool IsEmpty(const glm::ivec4& rect) {
  return rect.z <= 0 || rect.w <= 0;
}

}  // namespace

std::vector<UiRenderer::Command> UiRenderer::ClipToParts(const std::vector<PixelRect>& rects) {
  marks_->ClipTo(rects);
  clipped_.clear();
  std::vector<Command> parts;
  for (const Command& command : commands_) {
    Command part = command;
    part.first = static_cast<GLint>(clipped_.size());
    auto end = static_cast<std::size_t>(command.first + command.count);
    for (auto q = static_cast<std::size_t>(command.first); q + 6 <= end; q += 6) {
      marks_->ClipQuad(&vertices_[q], clipped_);
    }
    part.count = static_cast<GLsizei>(clipped_.size()) - part.first;
    if (part.count > 0) {
      parts.push_back(part);
    }
  }
  return parts;
}

void UiRenderer::Regroup() {
  // Which group last drew in each cell of the window: a quad may go into that group or a
  // later one of its own state. Cells are coarse, so quads that merely come near count as
  // overlapping; that only costs a draw.
  constexpr int CELL = 32;
  const glm::ivec2 cells = (screen_ + CELL - 1) / CELL;
  std::vector<int> lastGroup(static_cast<std::size_t>(cells.x * cells.y), -1);
  auto sameState = [](const Command& a, const Command& b) {
    return a.program == b.program && a.texture == b.texture && a.blending == b.blending &&
           a.scissor == b.scissor;
  };
  std::vector<Command> groups;
  std::vector<std::vector<std::size_t>> quadsOf;  // first vertex of each quad, by group
  for (const Command& command : commands_) {
    auto end = static_cast<std::size_t>(command.first + command.count);
    for (auto q = static_cast<std::size_t>(command.first); q + 6 <= end; q += 6) {
      glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor(vertices_[q].position)) / CELL,
                                   glm::ivec2(0), cells - 1);
      glm::ivec2 to = glm::clamp(glm::ivec2(glm::ceil(vertices_[q + 2].position)) / CELL,
                                 glm::ivec2(0), cells - 1);
      int earliest = -1;
      for (int y = from.y; y <= to.y; ++y) {
        for (int x = from.x; x <= to.x; ++x) {
          earliest = std::max(earliest, lastGroup[static_cast<std::size_t>(y * cells.x + x)]);
        }
      }
      auto group = static_cast<std::size_t>(std::max(earliest, 0));
      while (group < groups.size() && !sameState(groups[group], command)) {
        ++group;
      }
      if (group == groups.size()) {
        groups.push_back(command);
        quadsOf.emplace_back();
      }
      quadsOf[group].push_back(q);
      for (int y = from.y; y <= to.y; ++y) {
        for (int x = from.x; x <= to.x; ++x) {
          lastGroup[static_cast<std::size_t>(y * cells.x + x)] = static_cast<int>(group);
        }
      }
    }
  }
  regrouped_.clear();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    groups[g].first = static_cast<GLint>(regrouped_.size());
    for (std::size_t q : quadsOf[g]) {
      regrouped_.insert(regrouped_.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(q),
                        vertices_.begin() + static_cast<std::ptrdiff_t>(q + 6));
    }
    groups[g].count = static_cast<GLsizei>(regrouped_.size()) - groups[g].first;
  }
  vertices_.swap(regrouped_);
  commands_ = std::move(groups);
}

void UiRenderer::Submit(const Command& command) {
  PixelRect area = command.scissor.value_or(PixelRect{0, 0, screen_.x, screen_.y});
  if (IsEmpty(area)) {
    return;
  }
  if (command.program != boundProgram_) {
    boundProgram_ = command.program;
    command.program->Use();
    command.program->Set("uScreenSize", glm::vec2(screen_));
    command.program->Set("uTexture", 0);
  }
  if (command.texture != boundTexture_) {
    boundTexture_ = command.texture;
    glBindTexture(GL_TEXTURE_2D, command.texture);
  }
  if (command.blending != boundBlending_) {
    boundBlending_ = command.blending;
    if (command.blending) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
  }
  glScissor(area.x + windowOrigin_.x, area.y + windowOrigin_.y, area.z, area.w);
  glDrawArrays(GL_TRIANGLES, command.first, command.count);
  ++drawCalls_;
}

void UiRenderer::MarkQuad() {
  // Only frames drawn in parts need to know what changed.
  if (marks_ == nullptr) {
    return;
  }
  const std::size_t first = vertices_.size() - 6;
  std::uint64_t hash = UiChanges::HASH_START;
  hash = UiChanges::Hash(hash, &vertices_[first], 6 * sizeof(Vertex));
  hash = UiChanges::Hash(hash, &program_, sizeof(program_));
  hash = UiChanges::Hash(hash, &textureSerial_, sizeof(textureSerial_));
  hash = UiChanges::Hash(hash, &blending_, sizeof(blending_));
  if (clip_) {
    hash = UiChanges::Hash(hash, &*clip_, sizeof(Rect));
  }
  glm::vec2 low = vertices_[first].position;
  glm::vec2 high = low;
  for (std::size_t i = first + 1; i < vertices_.size(); ++i) {
    low = glm::min(low, vertices_[i].position);
    high = glm::max(high, vertices_[i].position);
  }
  marks_->MarkQuad(hash, low, high);
}

// The part of the box inside the clip: what the scene draws under it never shows.
void UiRenderer::MarkOpaque(const Box& box) {
  if (marks_ == nullptr) {
    return;
  }
  glm::vec2 low = box.low;
  glm::vec2 high = box.high;
  if (clip_) {
    low = glm::max(low, clip_->min());
    high = glm::min(high, glm::vec2(clip_->x + clip_->width, clip_->y + clip_->height));
  }
  marks_->MarkOpaque(low, high);
}

void UiRenderer::DrawQuad(const UiQuad& quad) {
  UseClip(quad.clip);
  if (quad.shape == UiQuad::Shape::Text) {
    DrawText(quad);
  } else {
    DrawImage(quad);
  }
}

void UiRenderer::DrawImage(const UiQuad& quad) {
  Quad panel{quad.rect, UiShape::RoundedRect, quad.color, quad.cornerRadius, 0.0f};
  if (!quad.shadow) {
    PushShape(panel);
    return;
  }
  const UiShadow& cast = *quad.shadow;
  const Rect& r = quad.rect;
  Rect shadow{r.x - cast.blur, r.y - cast.blur + cast.offset, r.width + cast.blur * 2.0f,
              r.height + cast.blur * 2.0f};
  PushRaised({shadow, UiShape::Shadow, cast.color, quad.cornerRadius, cast.blur}, panel);
}

void UiRenderer::DrawText(const UiQuad& quad) {
  const UiTextRun& run = quad.run;
  if (run.text.empty()) {
    return;
  }
  float across = HorizontalFraction(run.alignment);
  const TextTexture* block = texts_.Get(run.text, run.pixelSize, run.bold, across);
  if (block == nullptr) {
    return;
  }
  float down = VerticalFraction(run.alignment);
  const Rect& screen = quad.rect;
  glm::vec2 topLeft{screen.x + (screen.width - static_cast<float>(block->size.x)) * across,
                    screen.y + (screen.height - static_cast<float>(block->size.y)) * down};
  DrawTextBlock(*block, topLeft, quad.color);
}

void UiRenderer::DrawTextBlock(const TextTexture& texture, glm::vec2 topLeft,
                               const glm::vec4& color) {
  // Whole pixels keep the glyphs as sharp as they were rasterised.
  topLeft = glm::round(topLeft);
  UseTexture(texture.texture.id(), texture.serial);
  Push({{topLeft.x, topLeft.y, static_cast<float>(texture.size.x),
         static_cast<float>(texture.size.y)},
        UiShape::Text,
        color,
        0.0f,
        0.0f});
  UseTexture(whiteTexture_.id(), 0);
}

void UiRenderer::Push(const Quad& quad) {
  const Rect& r = quad.screen;
  if (r.width <= 0.0f || r.height <= 0.0f) {
    return;
  }
  UseProgram(ProgramFor(quad.shape));
  UseBlending(true);
  glm::vec2 half{r.width * 0.5f, r.height * 0.5f};
  glm::vec4 shape = ShapeAttribute(quad.shape, quad.radius, quad.blur);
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
  MarkQuad();
}

void UiRenderer::PushShape(const Quad& quad) {
  if (!policy_.splitShapes || quad.screen.width <= 0.0f || quad.screen.height <= 0.0f) {
    Push(quad);
    return;
  }
  Pieces pieces = Split(quad);
  // The pieces of one shape do not overlap, so either kind may go first; going on with the
  // program in use saves a draw call.
  if (program_ == &flat_) {
    PushPieces(quad, pieces.flat, flat_);
    PushPieces(quad, pieces.edged, basic_);
  } else {
    PushPieces(quad, pieces.edged, basic_);
    PushPieces(quad, pieces.flat, flat_);
  }
}

void UiRenderer::PushRaised(const Quad& shadow, const Quad& panel) {
  if (!policy_.splitShapes || panel.screen.width <= 0.0f || panel.screen.height <= 0.0f) {
    Push(shadow);
    Push(panel);
    return;
  }
  Pieces over = Split(panel);
  if (panel.color.a >= 1.0f) {
    // Nothing of the shadow shows through the opaque middle of the panel, so it is drawn only
    // around that, all through the distance function (hardly any of its own flat part is left
    // outside). The panel's middle then overlaps none of the rest and may go first or last.
    const Rect& s = shadow.screen;
    std::vector<Box> around = Without({{s.min(), {s.x + s.width, s.y + s.height}}}, over.flat);
    bool flatFirst = program_ == &flat_;
    if (flatFirst) {
      PushPieces(panel, over.flat, flat_);
    }
    PushPieces(shadow, around, basic_);
    PushPieces(panel, over.edged, basic_);
    if (!flatFirst) {
      PushPieces(panel, over.flat, flat_);
    }
    return;
  }
  // The shadow shows through: all of it goes first, the panel's edge after all of it.
  Pieces under = Split(shadow);
  if (program_ == &flat_) {
    PushPieces(shadow, under.flat, flat_);
    PushPieces(shadow, under.edged, basic_);
    PushPieces(panel, over.edged, basic_);
    PushPieces(panel, over.flat, flat_);
  } else {
    PushPieces(shadow, under.edged, basic_);
    PushPieces(shadow, under.flat, flat_);
    PushPieces(panel, over.flat, flat_);
    PushPieces(panel, over.edged, basic_);
  }
}

void UiRenderer::PushPieces(const Quad& quad, const std::vector<Box>& boxes,
                            const ShaderProgram& program) {
  for (const Box& box : boxes) {
    PushPiece(quad, box, program);
  }
}

void UiRenderer::PushPiece(const Quad& quad, const Box& box, const ShaderProgram& program) {
  UseProgram(program);
  // An opaque colour blended over anything is that colour: the flat middle of an opaque shape
  // may simply be written, which spares reading back what is under it.
  UseBlending(&program != &flat_ || quad.color.a < 1.0f);
  if (!blending_) {
    MarkOpaque(box);
  }
  const Rect& r = quad.screen;
  glm::vec2 centre = r.center();
  glm::vec2 half{r.width * 0.5f, r.height * 0.5f};
  glm::vec4 shape = ShapeAttribute(quad.shape, quad.radius, quad.blur);
  // Local coordinates are those of the whole quad, so the distance function sees each pixel
  // where it saw it in the whole. Shapes have no texture.
  auto corner = [&](float x, float y) {
    return Vertex{{x, y}, {x - centre.x, centre.y - y}, half, quad.color, glm::vec2(0.0f), shape};
  };
  Vertex a = corner(box.low.x, box.low.y), b = corner(box.high.x, box.low.y),
         c = corner(box.high.x, box.high.y), d = corner(box.low.x, box.high.y);
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  MarkQuad();
}

std::vector<UiRenderer::Box> UiRenderer::CertainlyCovered(const Quad& quad) {
  // The box, radius and softness the basic fragment works with.
  const Rect& r = quad.screen;
  glm::vec4 shape = ShapeAttribute(quad.shape, quad.radius, quad.blur);
  float inset = shape.z;
  glm::vec2 box = r.size() * 0.5f - inset;
  float radius = std::min(shape.y, std::min(box.x, box.y));
  // Coverage is 1 where the distance to the box is -softness / 2 or less: in the straight parts
  // that far in from the box's edge, in a round corner that far in from the arc.
  float band = shape.w * 0.5f + COVERAGE_SLACK;
  if (box.x <= band || box.y <= band) {
    return {};
  }
  float corner = std::max(radius, band);
  bool round = radius > band;
  // The largest square in a corner's covered quarter disc, at the disc's centre.
  float square = round ? (radius - band) / std::sqrt(2.0f) : 0.0f;
  auto cuts = [&](float low, float length) {
    return CutsAlong(low, low + length, inset + band, inset + corner, inset + radius - square);
  };
  AxisCuts x = cuts(r.x, r.width);
  AxisCuts y = cuts(r.y, r.height);
  // A cross of the middle column and the rows between the corners, and a square in each corner.
  std::vector<Box> covered{{{x.corner0, y.band0}, {x.corner1, y.band1}},
                           {{x.band0, y.corner0}, {x.corner0, y.corner1}},
                           {{x.corner1, y.corner0}, {x.band1, y.corner1}}};
  if (round) {
    covered.insert(covered.end(), {{{x.square0, y.square0}, {x.corner0, y.corner0}},
                                   {{x.corner1, y.square0}, {x.square1, y.corner0}},
                                   {{x.square0, y.corner1}, {x.corner0, y.square1}},
                                   {{x.corner1, y.corner1}, {x.square1, y.square1}}});
  }
  std::erase_if(covered, [](const Box& piece) { return !HasArea(piece.low, piece.high); });
  return covered;
}

UiRenderer::Pieces UiRenderer::Split(const Quad& quad) {
  const Rect& r = quad.screen;
  std::vector<Box> flat = CertainlyCovered(quad);
  std::vector<Box> edged = Without({{r.min(), {r.x + r.width, r.y + r.height}}}, flat);
  return {std::move(flat), std::move(edged)};
}

std::vector<UiRenderer::Box> UiRenderer::Without(const std::vector<Box>& boxes,
                                                 const std::vector<Box>& holes) {
  std::vector<Box> kept = boxes;
  for (const Box& hole : holes) {
    std::vector<Box> outside;
    for (const Box& box : kept) {
      glm::vec2 low = glm::max(box.low, hole.low);
      glm::vec2 high = glm::min(box.high, hole.high);
      if (!HasArea(low, high)) {
        outside.push_back(box);
        continue;
      }
      // Whole rows above and below the hole, then what is left and right of it in its rows.
      for (const Box& piece :
           {Box{box.low, {box.high.x, low.y}}, Box{{box.low.x, high.y}, box.high},
            Box{{box.low.x, low.y}, {low.x, high.y}}, Box{{high.x, low.y}, {box.high.x, high.y}}}) {
        if (HasArea(piece.low, piece.high)) {
          outside.push_back(piece);
        }
      }
    }
    kept = std::move(outside);
  }
  return kept;
}

const ShaderProgram& UiRenderer::ProgramFor(UiShape shape) {
  if (shape == UiShape::Text) {
    if (policy_.fetchTextTexels) {
      return text_;
    }
    if (!filteredText_) {
      filteredText_ =
          std::make_unique<ShaderProgram>(UiShaders::VERTEX, UiShaders::FILTERED_TEXT_FRAGMENT);
    }
    return filteredText_->ok() ? *filteredText_ : text_;
  }
  return basic_;
}

void UiRenderer::UseProgram(const ShaderProgram& program) {
  if (&program == program_) {
    return;
  }
  Flush();
  program_ = &program;
}

void UiRenderer::UseTexture(GLuint texture, std::uint64_t serial) {
  if (texture != texture_ || serial != textureSerial_) {
    Flush();
    texture_ = texture;
    textureSerial_ = serial;
  }
}

void UiRenderer::UseBlending(bool blending) {
  if (blending == blending_) {
    return;
  }
  Flush();
  blending_ = blending;
}

void UiRenderer::UseClip(const std::optional<Rect>& clip) {
  if (clip == clip_) {
    return;
  }
  Flush();
  clip_ = clip;
}

void UiRenderer::Flush() {
  if (vertices_.size() == commandStart_) {
    return;
  }
  Command command{program_,
                  texture_,
                  blending_,
                  std::nullopt,
                  static_cast<GLint>(commandStart_),
                  static_cast<GLsizei>(vertices_.size() - commandStart_)};
  if (clip_) {
    // Scissor boxes count from the lower-left corner.
    auto x = static_cast<GLint>(std::floor(clip_->x));
    auto top = static_cast<GLint>(std::floor(clip_->y));
    auto width = static_cast<GLsizei>(std::ceil(clip_->x + clip_->width)) - x;
    auto height = static_cast<GLsizei>(std::ceil(clip_->y + clip_->height)) - top;
    command.scissor =
        PixelRect{x, screen_.y - top - height, std::max(width, 0), std::max(height, 0)};
  }
  commands_.push_back(command);
  commandStart_ = vertices_.size();
}

}  // namespace liftload
