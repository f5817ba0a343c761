#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace liftload {

class GameObject;
class Scene;

// Finds and reads UI elements (objects with a RectTransform under a canvas) the way the
// automation scripts and state dumps name them: by path from the root, e.g.
// "Canvas/TitleUI/ButtonStart".
class UIQuery {
 public:
  // Every UI element, shown or not, in draw order (canvases back to front, then hierarchy).
  static std::vector<GameObject*> Elements(const Scene& scene);

  // Shown: active in the hierarchy on an enabled canvas and, when the element is a graphic,
  // the graphic enabled with alpha above 0.
  static bool IsVisible(const GameObject& element);
  // Why an element is not shown ("inactive: Canvas/TitleUI", "alpha 0", ...); empty if shown.
  static std::string HiddenReason(const GameObject& element);
  // A button or toggle that is visible and pressable.
  static bool IsPressable(const GameObject& element);

  struct Match {
    GameObject* element = nullptr;     // the one element named, or nullptr
    std::vector<GameObject*> matches;  // every element the path names
  };
  // The element whose path is `path` or ends with "/" + `path`. When several match, the one
  // of them that is visible, if exactly one is; otherwise none (ambiguous).
  static Match Find(const Scene& scene, std::string_view path);
};

}  // namespace liftload
