#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ui/text_anchor.h"

namespace liftload {

// Lays out its active children (those with a RectTransform, in sibling order) in a grid of
// equal cells, row by row from the upper-left corner of its own rectangle. The block of cells
// sits in the rectangle (inside the padding) as childAlignment says. Each child is pinned to
// the upper-left corner with the cell as its size; its pivot is kept.
//
// It lays out when it starts and after every frame's updates (LateUpdate), so children added
// during a frame are in place before the frame is drawn; LayoutChildren does it at once.
class GridLayoutGroup : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };

  glm::vec2 cellSize{100.0f, 100.0f};  // canvas units
  glm::vec2 spacing{0.0f, 0.0f};
  Constraint constraint = Constraint::Flexible;  // Flexible: as many columns as fit
  int constraintCount = 2;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Padding padding;

  void Start() override;
  void LateUpdate() override;
  void LayoutChildren();

  // Columns the grid uses for that many children.
  int ColumnCount(int childCount) const;
};

}  // namespace liftload
