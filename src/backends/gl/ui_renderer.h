#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gl/gl_object.h"
#include "backends/gl/render_policy.h"
#include "backends/gl/shader_program.h"
#include "backends/gl/text_bitmap_source.h"
#include "backends/gl/text_texture_cache.h"
#include "backends/gl/ui_shape.h"
#include "backends/gl/ui_vertex.h"
#include "platform/render/frame.h"
#include "platform/ui/rect.h"

namespace liftload {

class UiDamage;

// Draws the frame's UI quads over the 3D scene, back to front as the frame lists them: rounded
// rectangles (with the soft shadow the quad asks for), texts from the window's fonts (the notice
// among them, last), each in the colour the frame gives. A quad's clip becomes a scissor
// rectangle.
//
// Most of a rounded rectangle is certainly fully covered; only a band along its edges and its
// corners need the distance function, so a shape is cut into pieces that tile it exactly, the
// covered middle filled by a flat program (written without blending where it is opaque). Where
// an opaque panel covers its own shadow, the shadow is drawn only around it. Text is drawn one
// texel to a pixel, so its texels are read without filtering.
//
// A frame is first prepared (its quads built; quads that cannot overlap gathered into shared
// commands; where the frame cache draws frames in parts, the quads handed to its UiDamage, which
// tells the cache what appeared, went or changed), then drawn, whole or only inside the
// rectangles the cache drew the frame in (cut to them by that UiDamage). A frame whose UI is the
// very same as the last one prepared (the title standing still over the building's walkers)
// keeps what was built for the last one.
class UiRenderer {
 public:
  // texts: where the pixels of the texts come from (the window's fonts).
  static std::unique_ptr<UiRenderer> Create(std::unique_ptr<TextBitmapSource> texts,
                                            std::string& whyNot);

  // Builds the frame's UI; marks, where marks is given, its quads and what they hide.
  void Prepare(const Frame& frame, glm::ivec2 drawableSize, UiDamage* marks);
  // Draws what was prepared over the scene, in the game's part of the window at origin (GL
  // pixels from the lower left): whole, or inside the rectangles (window pixels from the bottom
  // left, not overlapping; only after a Prepare with marks).
  void Draw(glm::ivec2 origin, const std::vector<glm::ivec4>* rects);
  // Draw calls of the last Render.
  int drawCalls() const { return drawCalls_; }

  // The shortcuts it may take (splitShapes, fetchTextTexels, regroupCommands), from the frame
  // cache's policy; each off is the plain way of drawing, which the shortcut must match.
  void SetPolicy(const RenderPolicy& policy) {
    policy_ = policy;
    lastPrepared_.valid = false;
  }

 private:
  using Vertex = UiVertex;
  using PixelRect = glm::ivec4;  // x, y, width, height
  struct Quad {
    Rect screen;
    UiShape shape = UiShape::RoundedRect;
    glm::vec4 color{1.0f};
    float radius = 0.0f;  // corner radius in pixels
    float blur = 0.0f;    // a shadow's blur in pixels; 0: a crisp edge
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
  };
  // A piece of a quad by its edges, so that pieces that touch share the very same coordinates.
  struct Box {
    glm::vec2 low;   // top-left
    glm::vec2 high;  // bottom-right
  };
  struct Pieces {
    std::vector<Box> flat;   // coverage certainly 1
    std::vector<Box> edged;  // through the distance function
  };
  // Vertices drawn with one state.
  struct Command {
    const ShaderProgram* program = nullptr;
    GLuint texture = 0;
    bool blending = true;
    std::optional<PixelRect> scissor;  // window pixels from the bottom left
    GLint first = 0;
    GLsizei count = 0;
  };

  // What the last prepared frame's UI was built from.
  struct PreparedUi {
    bool valid = false;
    const UiDamage* marks = nullptr;  // where its quads were marked
    std::vector<UiQuad> quads;        // reused, so that a steady frame allocates nothing
  };

  UiRenderer(ShaderProgram basic, ShaderProgram flat, ShaderProgram text,
             std::unique_ptr<TextBitmapSource> texts);

  // Whether the frame's UI is the one last prepared, on a screen of the same size, marked in the
  // same place.
  bool SameAsLastPrepared(const Frame& frame, glm::ivec2 screen, const UiDamage* marks) const;
  void RememberPrepared(const Frame& frame);
  void Build(const Frame& frame);

  void DrawQuad(const UiQuad& quad);
  void DrawImage(const UiQuad& quad);
  void DrawText(const UiQuad& quad);
  void DrawTextBlock(const TextTexture& texture, glm::vec2 topLeft, const glm::vec4& color);

  void Push(const Quad& quad);
  // A rounded rectangle, in pieces unless the policy says otherwise.
  void PushShape(const Quad& quad);
  // A raised panel over its shadow.
  void PushRaised(const Quad& shadow, const Quad& panel);
  void PushPieces(const Quad& quad, const std::vector<Box>& boxes, const ShaderProgram& program);
  void PushPiece(const Quad& quad, const Box& box, const ShaderProgram& program);

  // Where the basic fragment's coverage of a rounded rectangle or shadow is certainly 1, as
  // pieces that do not overlap.
  static std::vector<Box> CertainlyCovered(const Quad& quad);
  static Pieces Split(const Quad& quad);
  // The parts of the boxes outside all the holes, as boxes that do not overlap.
  static std::vector<Box> Without(const std::vector<Box>& boxes, const std::vector<Box>& holes);
  // The program that draws a shape, compiled on first use (pictures).
  const ShaderProgram& ProgramFor(UiShape shape);
  // The state the next quads are drawn with; a change ends the command so far.
  void UseProgram(const ShaderProgram& program);
  void UseTexture(GLuint texture, std::uint64_t serial);
  void UseBlending(bool blending);
  void UseClip(const std::optional<Rect>& clip);
  void Flush();
  // Gathers the frame's quads into as few commands as keep every quad after the earlier ones
  // it may overlap: the picture is the same, with far fewer draws (labels alike, side by side,
  // each alternate between programs).
  void Regroup();
  // Records the quad whose six vertices end vertices_, for the changes of frames drawn in parts.
  void MarkQuad();
  // Records a box written without blending, in an opaque colour.
  void MarkOpaque(const Box& box);
  // The frame's commands with their quads cut to the rectangles (into clipped_), those left
  // with nothing dropped.
  std::vector<Command> ClipToParts(const std::vector<PixelRect>& rects);
  void Submit(const Command& command);

  ShaderProgram basic_;
  ShaderProgram flat_;
  ShaderProgram text_;
  std::unique_ptr<ShaderProgram> filteredText_;  // compiled when first asked for
  const ShaderProgram* program_ = nullptr;
  std::unique_ptr<TextBitmapSource> textSource_;
  TextTextureCache texts_;
  GlObject vertexArray_;
  GlObject vertexBuffer_;
  GlObject whiteTexture_;
  std::vector<Vertex> vertices_;  // the whole frame's
  std::vector<Vertex> clipped_;   // cut to the parts drawn
  std::vector<Vertex> regrouped_;
  std::size_t commandStart_ = 0;
  std::vector<Command> commands_;
  UiDamage* marks_ = nullptr;  // the frame cache's, where it draws frames in parts
  GLuint texture_ = 0;
  std::uint64_t textureSerial_ = 0;  // 0: the white texture
  bool blending_ = true;
  std::optional<Rect> clip_;
  glm::ivec2 screen_{1};
  glm::ivec2 windowOrigin_{0};  // of the frame drawn
  RenderPolicy policy_;
  PreparedUi lastPrepared_;
  int drawCalls_ = 0;
  // What Submit last set in GL.
  const ShaderProgram* boundProgram_ = nullptr;
  GLuint boundTexture_ = 0;
  bool boundBlending_ = true;
};

}  // namespace liftload
