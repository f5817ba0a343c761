#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "backends/gl/gl_object.h"
#include "backends/gl/impostor_atlas.h"
#include "backends/gl/impostor_view.h"
#include "backends/gl/layer_target.h"
#include "backends/gl/mesh_batcher.h"
#include "backends/gl/shader_program.h"
#include "backends/gl/tile_mask.h"
#include "platform/bounds.h"
#include "platform/render/frame.h"

namespace liftload {

// Draws the frame's impostor groups (objects with an Impostor component, small on the screen) as
// squares showing pictures of them, made once per side they are seen from and kept in an
// ImpostorAtlas. A frame first collects the objects that qualify, then places each one whose
// meshes would otherwise be drawn over the settled layer (drawing at most a few new pictures a
// frame; the rest keep their meshes until their picture exists), then draws every placed
// square, the farthest first, one call for each run of squares of the same size of picture.
// Pictures come in SIZE_CLASSES sizes, each about the size its objects have on the screen, so that
// none is blurred by enlarging nor wastes room in the atlas.
class ImpostorRenderer {
 public:
  // Draws the parts (items with world matrices) lit as the scene, seen through viewProjection
  // by a camera at eye, into the bound target.
  using PaintParts = std::function<void(const std::vector<LitItem>& parts,
                                        const glm::mat4& viewProjection, const glm::vec3& eye)>;

  // One object that may be drawn as a picture this frame.
  struct Unit {
    int look = 0;  // objects of the same meshes, placing and colours share a look
    ImpostorView::Pose pose;
    int sizeClass = 0;          // 0 for the smallest pictures
    glm::vec3 centre{0.0f};     // of its box, in the world
    glm::vec3 sight{0.0f};      // from the camera to the centre, unit length
    Bounds world;               // the box around all its parts
    std::vector<ItemId> parts;  // the mesh renderers it stands for
  };

  // nullptr with the reason when the shaders do not build.
  static std::unique_ptr<ImpostorRenderer> Create(std::string& whyNot);

  static constexpr int SIZE_CLASSES = 3;
  static constexpr float SIZE_CLASS_RATIO = 1.4f;  // between one size of picture and the next

  // New pictures drawn in one frame at most.
  int picturesPerFrame = 48;

  // Starts a frame seen by camera (which sets the light the pictures are drawn in, with the
  // scene's light: lightKey changes whenever that light does) into a window of drawableSize.
  void BeginFrame(const CameraView& camera, const std::vector<float>& lightKey,
                  glm::ivec2 drawableSize);
  // The frame's impostor groups under the camera that qualify: upright, every part opaque and
  // among the live items (by id: the meshes drawn over the settled layer this frame, with
  // their world matrices), and smaller on the screen than their threshold.
  std::vector<Unit> Collect(const Frame& frame, const CameraView& camera, const glm::mat4& view,
                            const std::unordered_map<ItemId, const LitItem*>& live);
  // Puts the unit's square into this frame, painting its picture first when it has none;
  // false when it must be drawn from its meshes this frame.
  bool Place(const Unit& unit, const PaintParts& paint);
  // Marks where the squares placed this frame fall in the window.
  void MarkPlaced(TileMask& mask, const glm::mat4& viewProjection) const;
  // Draws the placed squares with the depth test, the farthest first, so that each hides what
  // is behind it without the depth of the others. Only a square over a tile marked in
  // depthWanted (where something drawn later tests against it) writes depth, and marks where in
  // depthWritten, when given. Then forgets them. Over a settled layer, the layer's depth hides
  // them too.
  void Draw(const glm::mat4& viewProjection, const LayerTarget* layer, const TileMask& depthWanted,
            TileMask* depthWritten);

  // Squares placed in this frame.
  int placed() const { return placed_; }
  // Draw calls of the last Draw.
  int draws() const { return draws_; }
  // Pictures kept, of every size.
  int pictures() const;

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
  };
  // A placed square: two triangles, from the atlas of its size.
  struct Square {
    GLuint texture = 0;  // the atlas page its picture is in
    glm::vec3 centre{0.0f};
    std::array<Vertex, 6> corners;
    Bounds Box() const;
  };
  // A square as it is drawn this frame.
  struct Drawn {
    float depth = 0.0f;  // of its centre, in normalised device depth: -1 near, 1 far
    bool writesDepth = false;
    glm::ivec4 pixels{0};  // where it falls in the window
    const Square* square = nullptr;
  };
  // Squares drawn in one call, from one atlas page.
  struct Run {
    GLuint texture = 0;
    bool writesDepth = false;
    std::vector<const Drawn*> squares;
  };
  // The squares in as few runs as keep every square after the farther ones it overlaps.
  static std::vector<Run> RunsOf(std::vector<Drawn>& drawn);
  // What makes two objects look alike: their meshes, how the parts sit in the object, the
  // parts' colours and the object's scale.
  struct LookKey {
    std::vector<const Mesh*> meshes;
    std::vector<float> numbers;
    // By hand: the browser build's C++ library has no <=> over vectors.
    friend bool operator<(const LookKey& a, const LookKey& b) {
      return std::tie(a.meshes, a.numbers) < std::tie(b.meshes, b.numbers);
    }
  };
  struct Look {
    std::vector<LitItem> parts;  // models relative to the object
    Bounds box;                  // around the parts, in the object's space
    glm::vec3 scale{1.0f};
  };

  ImpostorRenderer(ShaderProgram program, ShaderProgram overLayer);
  // The look of an object placed by objectToWorld whose parts carry their placing in the
  // object's space; box: around the parts, in that space.
  int LookOf(const glm::mat4& objectToWorld, const std::vector<LitItem>& parts, Bounds& box);
  const ImpostorAtlas::Picture* PictureFor(const Unit& unit, const PaintParts& paint);
  void PushSquare(const Unit& unit, const ImpostorAtlas::Picture& picture);
  static int SizeClassOf(float screenHeight, float below);
  // Every vertex of the look's parts, placed by model.
  static std::vector<glm::vec3> PointsOf(const Look& look, const glm::mat4& model);

  ShaderProgram program_;
  ShaderProgram overLayer_;
  GlObject vertexArray_;
  GlObject vertexBuffer_;
  void PrepareAtlases(float largestBelow);
  void ClearPictures();

  std::array<std::unique_ptr<ImpostorAtlas>, SIZE_CLASSES> atlases_;
  std::vector<Square> squares_;
  int draws_ = 0;
  std::vector<Vertex> corners_;           // the squares' in the order they are drawn
  float atlasBelow_ = 0.0f;               // the threshold the atlases' slots are sized for
  float atlasSlotHeightPerBelow_ = 0.0f;  // and the slot height per threshold they were made with
  bool atlasRefused_ = false;
  std::map<LookKey, int> lookIds_;
  std::vector<Look> looks_;
  std::vector<float> pictureKey_;  // light, picture size and the azimuth they are drawn from
  float pictureAzimuth_ = 0.0f;
  float slotHeightPerBelow_ = 0.0f;  // pixels of a slot per unit of an impostor's threshold
  long frame_ = 0;
  int paintedThisFrame_ = 0;
  int placed_ = 0;
};

}  // namespace liftload
