/*
 * Sends taps, presses and drags at screen points and checks which object reacts and in what order.
 * A press is given to the topmost raycast target under the point, with the UI ahead of scene
 * objects, and the object that took it stays the one concerned until the release. Button clicks
 * are collected by name in the fixture, and scene objects note their events in a PointerRecorder.
 * Positions of UI elements have y pointing up from the centre of the canvas, while screen points
 * have y pointing down from the top.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace liftload {
namespace {

using Events = std::vector<std::string>;

// The middle of the fixture's 1080 x 1920 screen, where an element placed at {0, 0} has its
// centre.
const glm::vec2 SCREEN_CENTRE(540.0f, 960.0f);

class EventSystemTest : public ::testing::Test {
 protected:
  // A button that counts its clicks.
  Button& CountingButton(const std::string& name, GameObject* parent, glm::vec2 position) {
    Button& button = ui.MakeButton(name, parent, position);
    // The name is captured by value because the listener runs long after the caller's string may
    // be gone.
    button.onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }

  UIFixture ui;
  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, TopmostRaycastTargetUnderThePointTakesThePress) {
  CountingButton("Under", nullptr, {0, 0});   // x 390..690
  CountingButton("Over", nullptr, {100, 0});  // x 490..790, later sibling: drawn on top
  // The label and the decoration are added after both buttons and so are drawn above them, yet
  // neither may take the taps that follow.
  ui.Label("Caption", nullptr, "not a target");
  Image& decoration = ui.Panel("Decoration", nullptr, {2000, 2000});
  decoration.raycastTarget = false;

  ui.Tap({420, 960});  // only Under is here
  ui.Tap({600, 960});  // both are here
  EXPECT_EQ((Events{"Under", "Over"}), clicks);

  // The blocker has no click handler, but being hit is enough to keep the press from the buttons
  // beneath it.
  ui.Panel("Blocker", nullptr, {2000, 2000});  // a raycast target on top of everything
  ui.Tap({600, 960});
  EXPECT_EQ((Events{"Under", "Over"}), clicks);
}

TEST_F(EventSystemTest, CanvasWithTheHigherSortingOrderIsOnTop) {
  CountingButton("Front", nullptr, {0, 0});
  // The back canvas is created later, so creation order alone would put its button on top; the
  // raised sorting order has to win.
  ui.canvas->sortingOrder = 10;
  GameObject& back = ui.scene().CreateObject("BackCanvas");
  back.AddComponent<Canvas>();
  CountingButton("Back", &back, {0, 0});
  ui.Tap(SCREEN_CENTRE);
  EXPECT_EQ((Events{"Front"}), clicks);
}

TEST_F(EventSystemTest, UIElementHidesTheSceneObjectBehindItUntilHidden) {
  auto& box = ui.PickableBox("Box").AddComponent<PointerRecorder>();
  Image& panel = ui.Panel("Panel", nullptr, {400, 400});
  ui.Tap(SCREEN_CENTRE);
  EXPECT_TRUE(box.events.empty());

  // A panel that is not active is no longer hit, so the same tap now goes through to the box.
  panel.gameObject().SetActive(false);
  ui.Tap(SCREEN_CENTRE);
  EXPECT_EQ((Events{"down", "up", "click"}), box.events);
}

TEST_F(EventSystemTest, WithScenePickingOffOnlyTheUIReacts) {
  auto& box = ui.PickableBox("Box").AddComponent<PointerRecorder>();
  CountingButton("Pause", nullptr, {0, 700});
  // Turns off picking in the scene while the event system goes on serving the UI. The second tap
  // is at y = 960 - 700 = 260, where the button is.
  ui.raycaster->SetEnabled(false);
  ui.Tap(SCREEN_CENTRE);
  ui.Tap({540, 260});
  EXPECT_TRUE(box.events.empty());
  EXPECT_EQ((Events{"Pause"}), clicks);
}

TEST_F(EventSystemTest, DragPastTheThresholdBeginsDragsAndEndsAfterTheRelease) {
  auto& box = ui.PickableBox("Box").AddComponent<PointerRecorder>();
  ui.Press(SCREEN_CENTRE);
  ui.Move(SCREEN_CENTRE + glm::vec2(EventSystem::DRAG_THRESHOLD - 1, 0));  // not yet a drag
  ui.Move(SCREEN_CENTRE + glm::vec2(30, 0));
  ui.Move(SCREEN_CENTRE + glm::vec2(60, 0));
  ui.Release(SCREEN_CENTRE + glm::vec2(60, 0));
  // The first move stays below the threshold and leaves no event. The move to 30 brings both the
  // begin and a first drag, and the move to 60 a second drag. On release the order is up, click,
  // end, so a handler still gets the click after a drag.
  EXPECT_EQ((Events{"down", "begin*", "drag*", "drag*", "up*", "click*", "end*"}), box.events);
  // The press position stays where the finger went down, while the current position follows it.
  EXPECT_EQ(SCREEN_CENTRE, box.last.pressPosition);
  EXPECT_EQ(SCREEN_CENTRE + glm::vec2(60, 0), box.last.position);
}

TEST_F(EventSystemTest, SmallMovementIsStillATap) {
  auto& box = ui.PickableBox("Box").AddComponent<PointerRecorder>();
  // Six pixels on each axis is about 8.5 along the diagonal, which still has to count as a tap.
  ui.Drag(SCREEN_CENTRE, SCREEN_CENTRE + glm::vec2(6, 6), 3);
  EXPECT_EQ((Events{"down", "up", "click"}), box.events);
}

TEST_F(EventSystemTest, EventsGoToTheFirstHandlerUpTheParents) {
  GameObject& character = ui.scene().CreateObject("Character");
  // The recorder is on the parent while the ray hits the child box, so the events have to climb
  // from the object hit to the nearest ancestor that handles them.
  auto& recorder = character.AddComponent<PointerRecorder>();
  GameObject& box = ui.PickableBox("Model");
  box.SetParent(&character);
  ui.Tap(SCREEN_CENTRE);
  EXPECT_EQ((Events{"down", "up", "click"}), recorder.events);
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedButtonIsNoClick) {
  Button& button = CountingButton("Button", nullptr, {0, 0});
  ui.Press(SCREEN_CENTRE);
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(button.pressedColor, button.GetComponent<Image>()->DrawColor());
  // The point is far from the button: the release ends the pressed state but is no click, because
  // the two ends of a click must be on the same object.
  ui.Release({10, 10});
  EXPECT_FALSE(button.isPressed());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, HiddenOrUnpressableButtonTakesNoClick) {
  Button& hidden = CountingButton("Hidden", nullptr, {0, 300});
  Button& locked = CountingButton("Locked", nullptr, {0, -300});
  hidden.gameObject().SetActive(false);
  locked.interactable = false;
  // The hidden button is 300 above the centre, which is a smaller y on the screen, so its tap
  // subtracts where the locked button's tap adds.
  ui.Tap(SCREEN_CENTRE - glm::vec2(0, 300));
  ui.Tap(SCREEN_CENTRE + glm::vec2(0, 300));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(locked.disabledColor, locked.GetComponent<Image>()->DrawColor());
}

TEST_F(EventSystemTest, SwitchedOffNothingReactsAndAPressInProgressIsCancelled) {
  Button& button = CountingButton("Button", nullptr, {0, 0});
  auto& box = ui.PickableBox("Box").AddComponent<PointerRecorder>();
  ui.Press(SCREEN_CENTRE);
  ui.events->SetEnabled(false);
  // The press in progress is dropped by the next frame after switching off, without waiting for
  // the finger to be lifted.
  ui.Frame();
  EXPECT_FALSE(button.isPressed());
  ui.Release(SCREEN_CENTRE);
  ui.Tap(SCREEN_CENTRE);
  button.gameObject().SetActive(false);
  ui.Tap(SCREEN_CENTRE);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(box.events.empty());

  // The button was hidden meanwhile, so after switching back on the box takes a full tap and no
  // trace of the earlier press is left.
  ui.events->SetEnabled(true);
  ui.Tap(SCREEN_CENTRE);
  EXPECT_EQ((Events{"down", "up", "click"}), box.events);
}

TEST_F(EventSystemTest, ScrollViewTakingTheDragCancelsTheButtonPress) {
  GameObject& view = ui.Element("Scroll View", nullptr, {1000, 400});
  view.AddComponent<Image>();
  view.AddComponent<RectMask2D>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = ui.Element("Content", &view, {2000, 400}, {0, 0}, {0, 0.5f});
  RectTransform::Of(content).pivot = {0, 0.5f};
  scroll.content = content.GetComponent<RectTransform>();
  Button& button = CountingButton("Page1Button", &content, {-500, 0});
  // A quarter of the 2000-wide content is 500 from its left edge, the middle of the first
  // 1000-wide page, so the button lies inside the viewport.
  button.GetComponent<RectTransform>()->Place({0.25f, 0.5f}, {300, 120});

  glm::vec2 onButton = ui.Centre(button.gameObject());
  ui.Press(onButton);
  EXPECT_TRUE(button.isPressed());
  // A move of 100 is past the threshold, so the drag goes to the scroll view above the button and
  // the button gives up its press at once, before any release.
  ui.Move(onButton - glm::vec2(100, 0));
  EXPECT_FALSE(button.isPressed());
  ui.Move(onButton);  // back over the button: still no click
  ui.Release(onButton);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(scroll.isDragging());

  // The content is back at its first page, so the same point still hits the button, and a fresh
  // tap clicks it as usual.
  ui.Tap(onButton);
  EXPECT_EQ((Events{"Page1Button"}), clicks);
}

TEST_F(EventSystemTest, MaskedContentOutsideTheViewportIsNotHit) {
  GameObject& view = ui.Element("Viewport", nullptr, {400, 400});
  view.AddComponent<RectMask2D>();
  CountingButton("Inside", &view, {0, 0});
  CountingButton("Outside", &view, {0, 600});
  ui.Tap(SCREEN_CENTRE);
  // The viewport reaches 200 above the centre, so the button at 600 lies outside the mask and its
  // place on the screen takes no tap.
  ui.Tap(SCREEN_CENTRE - glm::vec2(0, 600));
  EXPECT_EQ((Events{"Inside"}), clicks);
}

// Destroys its own object when pressed, as a panel closed by its own button would go.
class DestroyOnDown : public Component, public IPointerDownHandler, public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { scene().Destroy(&gameObject()); }
  void OnPointerClick(const PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

TEST_F(EventSystemTest, PressedObjectDestroyedByItsHandlerGetsNothingMore) {
  Image& panel = ui.Panel("Panel", nullptr, {400, 400});
  DestroyOnDown& handler = panel.gameObject().AddComponent<DestroyOnDown>();
  // The handler is destroyed during the press, so its plain reference must not be used after that;
  // the Ref can still be asked and turns false.
  Ref<DestroyOnDown> ref(handler);
  ui.Press(SCREEN_CENTRE);
  EXPECT_FALSE(ref);
  // The release arrives with no pressed object left and must still clear the pointer's down state.
  ui.Release(SCREEN_CENTRE);
  EXPECT_FALSE(ui.events->isPointerDown());
}

TEST_F(EventSystemTest, InstallsItselfAsTheEnginesDispatcher) {
  CountingButton("Button", nullptr, {0, 0});
  // Events are put in at the device and reach the button during Engine::Step, one step for the
  // press and one for the release.
  ui.device.InjectPointer({PointerEvent::Type::Down, SCREEN_CENTRE});
  ASSERT_TRUE(ui.engine.Step());
  ui.device.InjectPointer({PointerEvent::Type::Up, SCREEN_CENTRE});
  ASSERT_TRUE(ui.engine.Step());
  EXPECT_EQ((Events{"Button"}), clicks);
  EXPECT_EQ(ui.events, EventSystem::current());
}

}  // namespace
}  // namespace liftload
