#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace liftload {

class Camera;
class Graphic;
class RectTransform;
class Scene;

// How a canvas is put on the screen. Both fill the whole screen; a camera canvas is drawn by
// its camera (the one tagged "UICamera") after the 3D scene, an overlay canvas on top of all.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of a UI tree. Its rectangle is the screen, measured in canvas units: the layout is
// made for a 1080 x 1920 portrait reference and scaled to the real screen by matching width
// and height half each (scale = 2^lerp(log2(w / 1080), log2(h / 1920), 0.5)). On a 9:16
// screen the canvas is exactly 1080 x 1920 units; on a taller or wider screen the scale is
// the geometric mean of the two ratios, and anchors spread the layout over the extra room.
//
// Draw order: canvases by render mode (camera canvases first, overlays last), then by
// sortingOrder, then by creation; within a canvas, hierarchy order (a parent before its
// children, later siblings on top).
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // the camera of a ScreenSpaceCamera canvas
  int sortingOrder = 0;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;  // 0: match the width, 1: match the height

  // Gives the canvas object its RectTransform (the screen rectangle) when it has none.
  void Awake() override;

  // Screen size in pixels: the running engine's, else the reference size (small tests).
  glm::vec2 screenSize() const;
  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas rectangle in canvas units.
  glm::vec2 size() const;
  RectTransform& rectTransform();

  // Canvas points: canvas units from the lower-left corner, y up. Screen points: pixels from
  // the top-left corner, y down.
  glm::vec2 ScreenToCanvasPoint(const glm::vec2& screen) const;
  glm::vec2 CanvasToScreenPoint(const glm::vec2& canvasPoint) const;

  // The graphics that are drawn (active and enabled), back to front.
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  // The same, added to out (a list kept from frame to frame allocates nothing).
  void AddGraphicsInDrawOrder(std::vector<Graphic*>& out) const;
  // Active, enabled canvases that are not inside another canvas, back to front; with
  // includeHidden also the inactive and disabled ones, where they would be.
  static std::vector<Canvas*> AllInDrawOrder(const Scene& scene, bool includeHidden = false);
  // The drawn ones written over out.
  static void AllInDrawOrder(const Scene& scene, std::vector<Canvas*>& out);

 private:
  static void SortInDrawOrder(std::vector<Canvas*>& canvases);
};

}  // namespace liftload
