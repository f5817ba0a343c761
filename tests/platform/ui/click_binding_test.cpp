/*
 * Binds two buttons to one method of a component, each with its own argument, and checks the calls
 * made when they are pressed. A binding holds its target through a Ref, so it may outlive the
 * component.
 */
#include "platform/ui/click_binding.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui_fixture.h"

namespace liftload {
namespace {

class Pager : public Component {
 public:
  std::vector<int> moves;
  void Turn(int move) { moves.push_back(move); }
};

TEST(ClickBindingTest, APressCallsTheMethodWithItsArgumentsUntilTheTargetIsGone) {
  UIFixture ui;
  Button& left = ui.MakeButton("Left", nullptr, {-200.0f, 0.0f});
  Button& right = ui.MakeButton("Right", nullptr, {200.0f, 0.0f});
  GameObject& holder = ui.scene().CreateObject("Pager");
  Pager& pager = holder.AddComponent<Pager>();
  ClickBinding::Bind(left, Ref<Pager>(pager), &Pager::Turn, -1);
  ClickBinding::Bind(Ref<Button>(right), Ref<Pager>(pager), &Pager::Turn, +1);

  left.onClick.Invoke();
  right.onClick.Invoke();
  EXPECT_EQ(pager.moves, (std::vector<int>{-1, +1}));

  ui.scene().Destroy(&holder);
  // Flushing carries out the destruction without a frame, so the pager is really gone before the
  // next press.
  ui.scene().FlushDestroyed();
  left.onClick.Invoke();  // the pager is gone: nothing to call, nothing to crash
}

}  // namespace
}  // namespace liftload
