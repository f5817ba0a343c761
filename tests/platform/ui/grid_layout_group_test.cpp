/*
 * Lays out cells under a root and compares their screen rectangles with values worked out by hand.
 * The fixture builds the root and the grid, AddCells appends children, and a layout comes either
 * from calling LayoutChildren or from running a frame. With cells 180 wide and 20 apart,
 * neighbours start 200 apart.
 */
#include "platform/ui/grid_layout_group.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace liftload {
namespace {

// A page of stage buttons: a 5-column grid of 180 x 180 cells, 20 apart, in a 1000 x 1000 root.
class GridLayoutGroupTest : public ::testing::Test {
 protected:
  GridLayoutGroupTest() {
    root = &ui.Element("RootOfStageButtons", nullptr, {1000, 1000});
    grid = &root->AddComponent<GridLayoutGroup>();
    grid->cellSize = {180, 180};
    grid->spacing = {20, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 5;
  }

  void AddCells(int count) {
    for (int i = 0; i < count; ++i) {
      // Cells start at 10 x 10, so a size of 180 x 180 can come only from the grid. The names
      // count from 0 again on each call; the index into cells is what tells them apart.
      cells.push_back(&ui.Element("StageButton" + std::to_string(i), root, {10, 10}));
    }
  }

  Rect CellRect(int index) { return cells.at(index)->GetComponent<RectTransform>()->ScreenRect(); }

  UIFixture ui;
  GameObject* root = nullptr;
  GridLayoutGroup* grid = nullptr;
  std::vector<GameObject*> cells;
};

TEST_F(GridLayoutGroupTest, FillsRowsFromTheUpperLeftCorner) {
  AddCells(25);
  grid->LayoutChildren();
  // The root spans x 40..1040 and y 460..1460 on the screen.
  struct Case {
    int index;
    Rect rect;
  };
  // Cell 24 is in row 4 and column 4, so it starts at 40 + 4 * 200 = 840 and 460 + 4 * 200 = 1260.
  for (const Case& c : {Case{0, {40, 460, 180, 180}}, Case{4, {840, 460, 180, 180}},
                        Case{5, {40, 660, 180, 180}}, Case{24, {840, 1260, 180, 180}}}) {
    EXPECT_EQ(c.rect, CellRect(c.index)) << "cell " << c.index;
  }
}

TEST_F(GridLayoutGroupTest, AlignmentPlacesABlockSmallerThanTheRoot) {
  AddCells(3);
  grid->childAlignment = TextAnchor::MiddleCenter;
  grid->padding.top = 100;
  grid->LayoutChildren();
  // 3 cells: 580 wide, 180 tall; centred in 1000 x 900 below the top padding.
  EXPECT_EQ((Rect{250, 460 + 100 + 360, 180, 180}), CellRect(0));
  // Centring leaves (1000 - 580) / 2 = 210 on the left, so the block starts at 250 and its third
  // cell at 250 + 400 = 650.
  EXPECT_EQ((Rect{650, 920, 180, 180}), CellRect(2));
}

TEST_F(GridLayoutGroupTest, FlexibleGridUsesAsManyColumnsAsFit) {
  grid->constraint = GridLayoutGroup::Constraint::Flexible;
  EXPECT_EQ(5, grid->ColumnCount(25));  // 5 * 180 + 4 * 20 = 980 fits in 1000
  // Padding leaves 970, which is less than the 980 that five columns need.
  grid->padding.left = 30;
  EXPECT_EQ(4, grid->ColumnCount(25));
  // The count never exceeds the number of children.
  EXPECT_EQ(2, grid->ColumnCount(2));
}

TEST_F(GridLayoutGroupTest, HiddenChildrenLeaveNoGapAndCopiesAddedLaterAreLaidOutByTheFrame) {
  AddCells(3);
  cells[0]->SetActive(false);
  ui.Frame();
  // The hidden cell takes no slot, so cell 1 moves into the first one, and cell 3 later gets the
  // third at 40 + 400.
  EXPECT_EQ((Rect{40, 460, 180, 180}), CellRect(1));
  AddCells(1);
  ui.Frame();
  EXPECT_EQ((Rect{440, 460, 180, 180}), CellRect(3));
}

}  // namespace
}  // namespace liftload
