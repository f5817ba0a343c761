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

void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic != nullptr && graphic->IsAlive() && graphic->enabled()) {
      out.push_back(graphic);
    }
  }
  for (GameObject* child : object.children()) {
    if (child->activeSelf()) {
      CollectGraphics(*child, out);
    }
  }
}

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
  glm::vec2 screen = screenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f) {
    return 1.0f;
  }
  // Blending in log space keeps the scale of a screen twice as wide and half as tall at 1.
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
  return screenSize() / scaleFactor();
}

RectTransform& Canvas::rectTransform() {
  return RectTransform::Of(gameObject());
}

glm::vec2 Canvas::ScreenToCanvasPoint(const glm::vec2& screen) const {
  float scale = scaleFactor();
  return {screen.x / scale, (screenSize().y - screen.y) / scale};
}

glm::vec2 Canvas::CanvasToScreenPoint(const glm::vec2& canvasPoint) const {
  float scale = scaleFactor();
  return {canvasPoint.x * scale, screenSize().y - canvasPoint.y * scale};
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> graphics;
  if (isActiveAndEnabled()) {
    CollectGraphics(gameObject(), graphics);
  }
  return graphics;
}

std::vector<Canvas*> Canvas::AllInDrawOrder(const Scene& scene, bool includeHidden) {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : scene.FindObjectsOfType<Canvas>(includeHidden)) {
    if ((includeHidden || canvas->enabled()) && !InsideAnotherCanvas(*canvas)) {
      canvases.push_back(canvas);
    }
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (ModeOrder(a->renderMode) != ModeOrder(b->renderMode)) {
      return ModeOrder(a->renderMode) < ModeOrder(b->renderMode);
    }
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

}  // namespace liftload
