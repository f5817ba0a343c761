/*
 * Places active children in equal cells by rewriting their anchors, size and position.
 * LayoutChildren counts the children, gets the columns from ColumnCount, derives the rows and
 * aligns the whole block before placing each cell. Everything is recomputed on each run, so
 * changes made to those values elsewhere are overwritten.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace liftload {

namespace {

// Inactive children take no cell, so the ones after them move up.
std::vector<RectTransform*> LaidOutChildren(const GameObject& object) {
  std::vector<RectTransform*> children;
  for (GameObject* child : object.children()) {
    if (child->activeSelf()) {
      if (RectTransform* rect = child->GetComponent<RectTransform>()) {
        children.push_back(rect);
      }
    }
  }
  return children;
}

}  // namespace

void GridLayoutGroup::Start() {
  LayoutChildren();
}

void GridLayoutGroup::LateUpdate() {
  LayoutChildren();
}

int GridLayoutGroup::ColumnCount(int childCount) const {
  int count = std::max(constraintCount, 1);
  int columns = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = count;
      break;
    case Constraint::FixedRowCount:
      // Rounds up so that no child is left over: 7 children in 3 rows give (7 + 2) / 3 = 3
      // columns.
      columns = (childCount + count - 1) / count;
      break;
    case Constraint::Flexible: {
      const RectTransform* own = GetComponent<RectTransform>();
      float width = own != nullptr ? own->rect().width - padding.left - padding.right : 0.0f;
      float step = cellSize.x + spacing.x;
      // The last column needs no spacing after it, hence the extra spacing.x: width 320, cells of
      // 100 and spacing 10 give 330 / 110 = 3 columns.
      columns = step > 0.0f ? static_cast<int>(std::floor((width + spacing.x) / step)) : 1;
      break;
    }
  }
  // No more columns than children, so that alignment works on occupied cells; the inner max keeps
  // the upper bound at 1 for an empty grid.
  return std::clamp(columns, 1, std::max(childCount, 1));
}

void GridLayoutGroup::LayoutChildren() {
  const RectTransform* own = GetComponent<RectTransform>();
  if (own == nullptr) {
    return;
  }
  std::vector<RectTransform*> children = LaidOutChildren(gameObject());
  int count = static_cast<int>(children.size());
  if (count == 0) {
    return;
  }
  int columns = ColumnCount(count);
  int rows = (count + columns - 1) / columns;
  glm::vec2 block(columns * cellSize.x + (columns - 1) * spacing.x,
                  rows * cellSize.y + (rows - 1) * spacing.y);
  Rect area = own->rect();
  // Negative when the block is larger than the padded area; the alignment fractions then share out
  // the overflow.
  glm::vec2 room(area.width - padding.left - padding.right - block.x,
                 area.height - padding.top - padding.bottom - block.y);
  // Offsets from the upper-left corner, x right, y down.
  glm::vec2 start(padding.left + room.x * HorizontalFraction(childAlignment),
                  padding.top + room.y * VerticalFraction(childAlignment));
  for (int i = 0; i < count; ++i) {
    RectTransform& child = *children[i];
    glm::vec2 corner =
        start + glm::vec2(static_cast<float>(i % columns) * (cellSize.x + spacing.x),
                          static_cast<float>(i / columns) * (cellSize.y + spacing.y));
    child.anchorMin = glm::vec2(0.0f, 1.0f);
    child.anchorMax = glm::vec2(0.0f, 1.0f);
    child.sizeDelta = cellSize;
    // The corner is measured downwards but anchored positions go up, hence the minus. A 100 x 100
    // cell at corner (0, 0) with a centred pivot lands at (50, -50).
    child.SetAnchoredPosition(
        {corner.x + child.pivot.x * cellSize.x, -(corner.y + (1.0f - child.pivot.y) * cellSize.y)});
  }
}

}  // namespace liftload
