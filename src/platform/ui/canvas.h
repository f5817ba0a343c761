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
// made for a 1080 x 1920 portrait reference. A screen of that shape or taller keeps the
// reference width (a 9:19.5 phone's canvas is 1080 x 2340 units), so that anchors put the top
// and bottom bars at its edges and the middle keeps its size. A wider screen matches width and
// height half each (scale = 2^lerp(log2(w / 1080), log2(h / 1920), 0.5)); the devices show
// the game at 9:16 there (ScreenShape), so only small tests meet it.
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
  // On a screen wider than the reference: 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0.5f;

  // Gives the canvas object its RectTransform (the screen rectangle) when it has none.
  void Awake() override;

  // Screen size in pixels: the running engine's, else the reference size (small tests).
  glm::vec2 screenSize() const;
  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The same for a screen of this size and a canvas of the game's reference.
  static float ScaleFactorFor(glm::vec2 screen, glm::vec2 reference = {1080.0f, 1920.0f},
                              float match = 0.5f);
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
