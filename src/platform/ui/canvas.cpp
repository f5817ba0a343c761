/*
 * Turns the screen size into a canvas scale, converts points between screen pixels and canvas
 * units, and lists canvases and their graphics back to front. Sizes and both point conversions go
 * through ScaleFactorFor, so they agree with each other. Nothing is cached: each call reads the
 * current screen size and walks the current object tree, so the raw pointers in a list hold only
 * while those objects exist.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace liftload {

namespace {

// Adds an object's graphics before descending, which puts parents behind their children. The
// object's own active state is not tested here: the caller checks the root, and the loop below
// skips a hidden child with its whole subtree.
void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic != nullptr && graphic->IsAlive() && graphic->enabled()) {
      out.push_back(graphic);
    }
  }
  // By index: children() would copy the list, every frame.
  for (int i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.GetChild(i);
    if (child.activeSelf()) {
      CollectGraphics(child, out);
    }
  }
}

// The search starts at the parent so that a canvas cannot find itself. A nested canvas is left out
// of the lists because the outer canvas's walk already collects its graphics.
bool InsideAnotherCanvas(const Canvas& canvas) {
  GameObject* parent = canvas.gameObject().parent();
  return parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr;
}

int ModeOrder(RenderMode mode) {
  return mode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
}

}  // namespace

void Canvas::Awake() {
  RectTransform::Of(gameObject());
}

glm::vec2 Canvas::screenSize() const {
  if (const Engine* engine = Engine::Current()) {
    return engine->screenSize();
  }
  return referenceResolution;
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor(screenSize(), referenceResolution, matchWidthOrHeight);
}

float Canvas::ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match) {
  // A screen without area gives 1, which keeps the logarithms and the callers' divisions by the
  // scale finite.
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
    return 1.0f;
  }
  // Compares aspect ratios by cross-multiplying: 540 x 960 against 1080 x 1920 gives equal
  // products, so the width alone decides and the scale is 0.5.
  if (screen.x * reference.y <= screen.y * reference.x) {
    return screen.x / reference.x;
  }
  // Blending in log space keeps the scale of a screen twice as wide and half as tall at 1.
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  // A 2160 x 1920 screen has logs 1 and 0; a match of 0.5 gives 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::size() const {
  return screenSize() / scaleFactor();
}

RectTransform& Canvas::rectTransform() {
  return RectTransform::Of(gameObject());
}

glm::vec2 Canvas::ScreenToCanvasPoint(const glm::vec2& screen) const {
  float scale = scaleFactor();
  // Flips y before scaling: on a 540 x 960 screen, pixel y 0 becomes canvas y 1920.
  return {screen.x / scale, (screenSize().y - screen.y) / scale};
}

glm::vec2 Canvas::CanvasToScreenPoint(const glm::vec2& canvasPoint) const {
  float scale = scaleFactor();
  return {canvasPoint.x * scale, screenSize().y - canvasPoint.y * scale};
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> graphics;
  AddGraphicsInDrawOrder(graphics);
  return graphics;
}

void Canvas::AddGraphicsInDrawOrder(std::vector<Graphic*>& out) const {
  if (isActiveAndEnabled()) {
    CollectGraphics(gameObject(), out);
  }
}

std::vector<Canvas*> Canvas::AllInDrawOrder(const Scene& scene, bool includeHidden) {
  std::vector<Canvas*> canvases;
  scene.ForEachObjectOfType<Canvas>(includeHidden, [&](Canvas& canvas) {
    if ((includeHidden || canvas.enabled()) && !InsideAnotherCanvas(canvas)) {
      canvases.push_back(&canvas);
    }
  });
  SortInDrawOrder(canvases);
  return canvases;
}

void Canvas::AllInDrawOrder(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  scene.ForEachObjectOfType<Canvas>(false, [&out](Canvas& canvas) {
    if (canvas.enabled() && !InsideAnotherCanvas(canvas)) {
      out.push_back(&canvas);
    }
  });
  SortInDrawOrder(out);
}

// An insertion sort: stable like std::stable_sort, without the buffer that one asks for every
// frame, and quick for the handful of canvases a scene has.
void Canvas::SortInDrawOrder(std::vector<Canvas*>& canvases) {
  auto before = [](const Canvas* a, const Canvas* b) {
    if (ModeOrder(a->renderMode) != ModeOrder(b->renderMode)) {
      return ModeOrder(a->renderMode) < ModeOrder(b->renderMode);
    }
    // Strictly less, so canvases with equal keys are never swapped and keep the order the scene
    // visited them in.
    return a->sortingOrder < b->sortingOrder;
  };
  for (std::size_t i = 1; i < canvases.size(); ++i) {
    for (std::size_t j = i; j > 0 && before(canvases[j], canvases[j - 1]); --j) {
      std::swap(canvases[j], canvases[j - 1]);
    }
  }
}

}  // namespace liftload
