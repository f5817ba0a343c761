#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/bounds.h"
#include "platform/camera_lens.h"
#include "platform/render/frame_list.h"
#include "platform/render/scene_light.h"
#include "platform/ui/rect.h"
#include "platform/ui/text_anchor.h"
#include "platform/ui/ui_shadow.h"

namespace liftload {

class Mesh;

// Who an item was drawn for: the frame builder's number for the mesh renderer, the same in
// every frame for as long as that renderer lives and never given to another, so a renderer can
// tell what stood still since the last frame. 0: nothing to know it again by.
using ItemId = std::uint64_t;

// A mesh to draw lit under one camera.
struct LitItem {
  std::shared_ptr<const Mesh> mesh;  // the one for its size on this camera's screen
  glm::mat4 model{1.0f};
  glm::vec4 tint{1.0f};          // RGBA multiplied with the vertex colours
  bool seeThrough = false;       // tint alpha below 1: blended over what lies behind, last
  bool castsShadowBlob = false;  // a soft dark disc on the floor under it
  ItemId id = 0;
  Bounds world;            // the box it is drawn in
  float viewDepth = 0.0f;  // of the box's centre, along the camera's forward axis

  // The size of the box (its diagonal): small things are drawn first.
  float size() const { return glm::length(world.size()); }
};

// A camera of the 3D scene with the lit items it sees, which are
// items[firstItem, firstItem + itemCount).
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  bool clearColor = true;  // false: drawn over what the cameras before it drew
  glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  Rect viewport;  // screen pixels, top-left origin, of the frame's screen
  std::size_t firstItem = 0;
  std::size_t itemCount = 0;
  CameraLens lens;

  // How much of the screen's height an upright thing this tall fills at this view depth.
  float ScreenHeightFraction(float height, float depth) const {
    return lens.ScreenHeightFraction(height, depth);
  }
};

// A mesh of an impostor group, placed in the group's object.
struct ImpostorPart {
  std::shared_ptr<const Mesh> mesh;  // its own mesh, never the coarser one
  glm::mat4 placing{1.0f};           // from the part to the group's object
  glm::vec4 tint{1.0f};
  ItemId id = 0;               // as the part's lit items say
  bool onGroupObject = false;  // the group's own object draws it, placed as the object is
};

// Meshes that may be drawn together as one picture while the whole looks small and stands
// upright: parts[firstPart, firstPart + partCount).
struct ImpostorGroup {
  float below = 0.0f;  // of the screen's height, 0..1
  glm::mat4 objectToWorld{1.0f};
  std::size_t firstPart = 0;
  std::size_t partCount = 0;
};

// A text drawn in its quad's rectangle.
struct UiTextRun {
  std::string text;  // UTF-8; "\n" between the lines it was laid out in
  int pixelSize = 0;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;

  friend bool operator==(const UiTextRun&, const UiTextRun&) = default;
};

// One UI quad, in screen pixels (origin top-left). The colour is the one to draw: pressed and
// unpressable looks are in it already.
struct UiQuad {
  enum class Shape { RoundedRect, Text };
  Shape shape = Shape::RoundedRect;
  Rect rect;
  glm::vec4 color{1.0f};
  float cornerRadius = 0.0f;
  std::optional<UiShadow> shadow;  // drawn under the rounded rectangle, in pixels
  std::optional<Rect> clip;        // nothing outside it is drawn
  UiTextRun run;                   // what a Text quad writes

  friend bool operator==(const UiQuad&, const UiQuad&) = default;
};

// Everything a front end needs to draw one frame, and nothing of the scene it came from: the
// cameras in draw order with what each sees, the light, the impostor groups, and the UI over
// it all, back to front. The look is decided here; a front end only draws it.
struct Frame {
  glm::ivec2 screen{0, 0};  // pixels
  SceneLight light;
  FrameList<CameraView> cameras;
  FrameList<LitItem> items;
  FrameList<ImpostorGroup> impostors;
  FrameList<ImpostorPart> impostorParts;
  FrameList<UiQuad> ui;
};

}  // namespace liftload
