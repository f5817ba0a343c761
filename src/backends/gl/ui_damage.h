#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "backends/gl/frame_damage.h"
#include "backends/gl/ui_changes.h"
#include "backends/gl/ui_vertex.h"

namespace liftload {

// What a frame drawn in parts needs of the UI: where its quads changed since the last frame
// (UiChanges), where it covers the scene opaquely (the scene need not be drawn there), and its
// quads cut to the damage's rectangles. The UI's quads lie in pixels from the top left of the
// game's screen; the damage counts window pixels from the bottom left.
class UiDamage {
 public:
  // Starts the marks of a frame's UI on a screen of this size.
  void BeginFrame(glm::ivec2 screen);
  // A quad of the frame: the hash of everything it is drawn with, and the box of its corners.
  void MarkQuad(std::uint64_t hash, glm::vec2 low, glm::vec2 high);
  // A box written in an opaque colour (already inside its clip).
  void MarkOpaque(glm::vec2 low, glm::vec2 high);
  // Marks in damage what of the UI differs from the last frame, and where the UI hides the
  // scene; this frame becomes the last. A frame not begun has the very UI of the last one:
  // nothing of it changed, the same is hidden.
  void EndFrame(FrameDamage& damage);

  // The rectangles the quads are cut to next (of the sealed damage).
  void ClipTo(const std::vector<FrameDamage::Rect>& rects);
  // Appends to out the parts of the quad (its six vertices) inside the rectangles.
  void ClipQuad(const UiVertex* quad, std::vector<UiVertex>& out) const;

 private:
  struct Area {
    glm::vec2 low;   // top-left
    glm::vec2 high;  // bottom-right
  };

  FrameDamage::Rect WindowRect(glm::vec2 low, glm::vec2 high) const;

  glm::ivec2 screen_{1};
  bool begun_ = false;  // this frame's quads are being marked
  UiChanges changes_;
  std::vector<FrameDamage::Rect> opaque_;  // what the frame's UI covers opaquely
  std::vector<Area> areas_;                // the rectangles, top-left origin
};

}  // namespace liftload
