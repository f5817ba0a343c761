/*
 * Answers whether a tap could land on a UI element, presses one without a pointer, and picks the
 * next item for a key. It keeps no state, so each call works from its arguments and the current
 * event system. Reachable builds on IsReachable, and the vector from Direction suits
 * NearestInDirection.
 */
#include "screens/key_navigation.h"

#include <cmath>
#include <limits>

#include "platform/game_object.h"
#include "platform/pointer_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"

namespace liftload {

bool KeyNavigation::IsReachable(const GameObject& element) {
  if (!UIQuery::IsPressable(element)) {
    return false;
  }
  const RectTransform* rect = element.GetComponent<RectTransform>();
  const EventSystem* events = EventSystem::current();
  if (rect == nullptr || events == nullptr) {
    return false;
  }
  const GameObject* hit = events->RaycastUI(rect->ScreenRect().center());
  // The ray may hit a child such as the button's label, so a hit anywhere in the element's own
  // subtree counts as reaching it.
  return element.IsAncestorOrSelfOf(hit);
}

GameObject* KeyNavigation::Reachable(const Scene& scene, std::string_view path) {
  GameObject* element = UIQuery::Find(scene, path).element;
  return element != nullptr && IsReachable(*element) ? element : nullptr;
}

void KeyNavigation::Press(GameObject& element) {
  // Only the first click handler among the components is called; an element without one is left
  // alone. Press and release positions are equal, as in a tap that did not move.
  for (const auto& component : element.components()) {
    if (auto* handler = dynamic_cast<IPointerClickHandler*>(component.get())) {
      PointerEventData data;
      data.pressed = &element;
      if (const RectTransform* rect = element.GetComponent<RectTransform>()) {
        data.position = rect->ScreenRect().center();
        data.pressPosition = data.position;
      }
      handler->OnPointerClick(data);
      return;
    }
  }
}

glm::vec2 KeyNavigation::Direction(Key key) {
  switch (key) {
    case Key::Left:
      return {-1.0f, 0.0f};
    case Key::Right:
      return {1.0f, 0.0f};
    case Key::Up:
      return {0.0f, -1.0f};
    case Key::Down:
      return {0.0f, 1.0f};
    default:
      return {0.0f, 0.0f};
  }
}

// Unless points is empty, from must be a valid index, since its point is read for each comparison.
// The direction is expected to have length 1, as Direction returns for arrow keys.
int KeyNavigation::NearestInDirection(const std::vector<glm::vec2>& points, int from,
                                      glm::vec2 direction) {
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (i == from) {
      continue;
    }
    glm::vec2 offset = points[static_cast<size_t>(i)] - points[static_cast<size_t>(from)];
    float ahead = glm::dot(offset, direction);
    // Points behind, level with or at most one unit ahead of the start do not count as lying that
    // way.
    if (ahead <= 1.0f) {
      continue;
    }
    float aside = std::fabs(offset.x * direction.y - offset.y * direction.x);
    // Sideways distance counts double: a point 100 ahead scores 100, while one 60 ahead and 30
    // aside scores 120 and loses. On a tie the lower index stays.
    float score = ahead + 2.0f * aside;
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

int KeyNavigation::Cycle(int index, int step, int count) {
  // The remainder of a negative number is negative in C++, hence the second step: index 0, step -1
  // and count 5 give -1, then 4. The count must not be zero.
  return ((index + step) % count + count) % count;
}

}  // namespace liftload
