/*
 * Finds UI elements by path and tells whether they can be seen or pressed. Elements walks the
 * canvases, and Find filters that list by path. IsPressable builds on IsVisible, which in turn
 * asks HiddenReason.
 */
#include "platform/ui/ui_query.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace liftload {

namespace {

// An object without a RectTransform is left out, but its children are still walked.
void CollectElements(GameObject& object, std::vector<GameObject*>& out) {
  if (object.GetComponent<RectTransform>() != nullptr) {
    out.push_back(&object);
  }
  for (GameObject* child : object.children()) {
    CollectElements(*child, out);
  }
}

// Matches the whole path or a tail that starts after a slash: "Ok" names "Panel/Ok" but not
// "PanelOk".
bool PathNames(const std::string& full, std::string_view path) {
  if (full == path) {
    return true;
  }
  return full.size() > path.size() && full.ends_with(path) &&
         full[full.size() - path.size() - 1] == '/';
}

}  // namespace

std::vector<GameObject*> UIQuery::Elements(const Scene& scene) {
  std::vector<GameObject*> elements;
  for (Canvas* canvas : Canvas::AllInDrawOrder(scene, true)) {
    CollectElements(canvas->gameObject(), elements);
  }
  return elements;
}

std::string UIQuery::HiddenReason(const GameObject& element) {
  // The walk starts at the element and goes up, so the reason names the nearest inactive object.
  for (const GameObject* o = &element; o != nullptr; o = o->parent()) {
    if (!o->activeSelf()) {
      return "inactive: " + o->Path();
    }
  }
  const Canvas* canvas = element.GetComponentInParent<Canvas>();
  if (canvas == nullptr) {
    return "on no canvas";
  }
  if (!canvas->enabled()) {
    return "canvas switched off: " + canvas->gameObject().Path();
  }
  // Only the element's own graphic is looked at; a transparent parent does not hide it here.
  if (const Graphic* graphic = element.GetComponent<Graphic>()) {
    if (!graphic->enabled()) {
      return "graphic switched off";
    }
    if (graphic->color.a <= 0.0f) {
      return "alpha 0";
    }
  }
  // An empty reason means that nothing hides the element; IsVisible relies on this.
  return "";
}

bool UIQuery::IsVisible(const GameObject& element) {
  return element.activeInHierarchy() && HiddenReason(element).empty();
}

bool UIQuery::IsPressable(const GameObject& element) {
  const Selectable* selectable = element.GetComponent<Selectable>();
  return selectable != nullptr && selectable->IsInteractable() && IsVisible(element);
}

UIQuery::Match UIQuery::Find(const Scene& scene, std::string_view path) {
  Match match;
  for (GameObject* element : Elements(scene)) {
    if (PathNames(element->Path(), path)) {
      match.matches.push_back(element);
    }
  }
  if (match.matches.size() == 1) {
    match.element = match.matches.front();
    return match;
  }
  std::vector<GameObject*> visible;
  std::copy_if(match.matches.begin(), match.matches.end(), std::back_inserter(visible),
               [](const GameObject* e) { return IsVisible(*e); });
  // Several matches are settled only when exactly one is visible. With none or several visible,
  // element is not assigned, while matches still lists them all.
  if (visible.size() == 1) {
    match.element = visible.front();
  }
  return match;
}

}  // namespace liftload
