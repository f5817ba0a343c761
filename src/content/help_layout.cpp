/*
 * Builds the two-page help panel and wires it to its controller. Build stacks the shade, the card,
 * a clipped view with the pages side by side and the button row; the first page is text, the
 * second a small animated scene with a person and two elevators. Element names tie the parts
 * together: the clips move elements by path, and their events reach the number labels through
 * HelpAnimation. Both animators are made stopped and travel in the returned Panel to Connect, so
 * Connect must follow Build.
 */
#include "content/help_layout.h"

#include <cmath>

#include <string>

#include "content/ui_style.h"
#include "platform/animation_clip.h"
#include "platform/animator.h"
#include "platform/animator_controller.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "screens/help_animation.h"
#include "screens/help_controller.h"
#include "screens/key_map.h"

namespace liftload {

namespace {

constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 LEFT{0.0f, 0.5f};
constexpr glm::vec2 CARD_SIZE{960.0f, 1600.0f};
constexpr glm::vec2 HELP_PAGE_SIZE{900.0f, 1180.0f};
// Leaves 30 units free on either side of a page 900 wide.
constexpr float TEXT_WIDTH = 840.0f;
// Measured from the middle of the panel: the pages end at -590 and the card at -800, so the row
// sits between the two.
constexpr float BUTTON_ROW_Y = -700.0f;
constexpr int MIN_FONT = 28;

// The example, in the units of its own rectangle (origin at its centre, y up).
constexpr glm::vec2 EXAMPLE_SIZE{860.0f, 820.0f};
// The upper surface of the floor; shafts and the waiting person stand on it, so their centres are
// derived from it by adding half their height.
constexpr float FLOOR_Y = -300.0f;
constexpr glm::vec2 ELEVATOR_SIZE{250.0f, 360.0f};
constexpr glm::vec2 CAR_SIZE{210.0f, 320.0f};
constexpr float ELEVATOR_X = 210.0f;
// With the present sizes this is -300 + 180 = -120. The waiting person's centre is at -300 + 100 =
// -200, and the riding one's at -120 - 160 + 100 = -180, which is 20 higher because the car's
// floor lies inside the shaft.
constexpr float ELEVATOR_Y = FLOOR_Y + ELEVATOR_SIZE.y * 0.5f;
constexpr glm::vec2 CHARACTER_SIZE{100.0f, 200.0f};
constexpr glm::vec3 CHARACTER_HOME{0.0f, FLOOR_Y + CHARACTER_SIZE.y * 0.5f, 0.0f};
// Standing on the car's floor, inside the elevator.
constexpr float RIDING_Y = ELEVATOR_Y - CAR_SIZE.y * 0.5f + CHARACTER_SIZE.y * 0.5f;

constexpr glm::vec4 SHAFT{0.55f, 0.61f, 0.70f, 1.0f};
constexpr glm::vec4 CAR{0.33f, 0.38f, 0.48f, 1.0f};
constexpr glm::vec4 DOOR{0.80f, 0.85f, 0.90f, 1.0f};
constexpr glm::vec4 SKIN{0.98f, 0.82f, 0.66f, 1.0f};

// An element whose position places the given point of it (a page by its left edge).
GameObject& Pinned(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 position, glm::vec2 pivot) {
  GameObject& element = UiStyle::Element(parent, name, anchor, size, position);
  RectTransform::Of(element).pivot = pivot;
  return element;
}

// Wrapped within its rectangle, and smaller when the wrapped lines are too many.
Text& Paragraph(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                int fontSize, const std::string& key, TextAnchor alignment) {
  Text& text = UiStyle::Label(parent, name, {0.5f, 1.0f}, size, position, fontSize, UiStyle::INK,
                              key, alignment);
  // Anchor and pivot are both the top middle, so the position tells where the top edge goes: a y
  // of -20 starts the text 20 units below the parent's top, however tall its box is.
  RectTransform::Of(text.gameObject()).pivot = {0.5f, 1.0f};
  text.fit.wrap = true;
  text.fit.minFontSize = MIN_FONT;
  return text;
}

Image& Box(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position,
           glm::vec4 color, float corner) {
  GameObject& element = UiStyle::Element(parent, name, CENTER, size, position);
  Image& image = element.AddComponent<Image>();
  image.color = color;
  UiStyle::Round(image, corner);
  // Nothing on the pages catches a press, so that drags never move the pages by hand.
  image.raycastTarget = false;
  return image;
}

void BuildElevator(GameObject& example, int number, float x) {
  // The names are used again elsewhere: the visit clip fades "Elevator1/Door" and the example page
  // looks up "Elevator1HUD/Text". Renaming an element here breaks those paths.
  const std::string name = "Elevator" + std::to_string(number);
  GameObject& shaft = Box(example, name, ELEVATOR_SIZE, {x, ELEVATOR_Y}, SHAFT, 18.0f).gameObject();
  Box(shaft, "Car", CAR_SIZE, {0.0f, 0.0f}, CAR, 8.0f);
  Box(shaft, "Door", CAR_SIZE, {0.0f, 0.0f}, DOOR, 8.0f);
  // The label hangs from the example, not from the shaft, 70 units above the shaft's top: -120 +
  // 180 + 70 = 130.
  GameObject& hud =
      Box(example, name + "HUD", {320.0f, 84.0f}, {x, ELEVATOR_Y + ELEVATOR_SIZE.y * 0.5f + 70.0f},
          UiStyle::LABEL_BACK, 42.0f)
          .gameObject();
  UiStyle::Label(hud, "Text", CENTER, {300.0f, 84.0f}, {0.0f, 0.0f}, UiStyle::FONT_SMALL,
                 UiStyle::INK)
      .bold = true;
}

GameObject& BuildCharacter(GameObject& example) {
  GameObject& character = UiStyle::Element(example, "Character", CENTER, CHARACTER_SIZE,
                                           {CHARACTER_HOME.x, CHARACTER_HOME.y});
  // A corner of half the side makes the head a circle. Its height of 62 and the body's -40 are
  // also the rest positions in BounceClip; if they differ, the figure jumps when the bounce
  // starts.
  Box(character, "Head", {72.0f, 72.0f}, {0.0f, 62.0f}, SKIN, 36.0f);
  GameObject& body =
      Box(character, "Body", {100.0f, 120.0f}, {0.0f, -40.0f}, UiStyle::ORANGE, 30.0f).gameObject();
  Text& weight = UiStyle::Label(body, "TextCharHUD", CENTER, {100.0f, 60.0f}, {0.0f, 0.0f},
                                UiStyle::FONT_SMALL, UiStyle::WHITE);
  weight.bold = true;
  return character;
}

glm::vec3 Riding(float x) {
  return {x, RIDING_Y, 0.0f};
}

// Must match the walks in VisitClip, such as 2.8 to 3.8 seconds, since OutOfCab turns a share of
// the walk into seconds with it.
constexpr float WALK_TIME = 1.0f;  // seconds of each walk in or out of an elevator

// Seconds into its walk home from the elevator at x that the person is wholly out of the cab
// (its side past the shaft's): the moment the label shows the room left again.
float OutOfCab(float x) {
  // How far from home the person's centre is when its side meets the shaft's. For x = 210 that is
  // 210 - (250 + 100) / 2 = 35, so 175 of the 210 units are walked and share is about 0.833. x
  // must not be 0, as it is the divisor.
  const float edge = std::fabs(x) - (ELEVATOR_SIZE.x + CHARACTER_SIZE.x) * 0.5f;
  const float share = 1.0f - edge / std::fabs(x);  // of the way from the cab to home
  float low = 0.0f;
  float high = 1.0f;
  // Finds the time at which the eased walk reaches that share by halving the interval, which
  // relies on the ease rising steadily. Thirty halvings narrow it to about a billionth of the
  // walk. Were share above 1, high would stay at 1 and the label would change at the end of the
  // walk.
  for (int step = 0; step < 30; ++step) {
    const float mid = (low + high) * 0.5f;
    (EvaluateEase(Ease::Smooth, mid) < share ? low : high) = mid;
  }
  return high * WALK_TIME;
}

// The person visits the first elevator, then the second, and starts again. The events pass
// each elevator's room left in kilograms: all of it while the person is out, the capacity less
// the person's weight while the person rides.
AnimationClip VisitClip() {
  constexpr int full = HelpAnimation::WEIGHT;
  constexpr int riding = HelpAnimation::WEIGHT - HelpAnimation::CHAR_WEIGHT;
  const glm::vec3 home = CHARACTER_HOME;
  // The door is open before the person moves: it has faded by 0.5 and the walk starts at 0.6; it
  // closes from 3.8, when the person is home. The second visit repeats this from 4.5. The clip
  // ends as it began, person at home and both doors shut by 8.3, so the loop joins without a jump.
  // Moving a walk means moving its door keys and events with it.
  return AnimationClip("visit")
      .Position("Character",
                {{0.0f, home},
                 {0.6f, home},
                 {1.6f, Riding(-ELEVATOR_X)},
                 {2.8f, Riding(-ELEVATOR_X)},
                 {3.8f, home},
                 {4.6f, home},
                 {5.6f, Riding(ELEVATOR_X)},
                 {6.8f, Riding(ELEVATOR_X)},
                 {7.8f, home}},
                Ease::Smooth)
      .Alpha("Elevator1/Door", {{0.0f, 1.0f}, {0.5f, 0.0f}, {3.8f, 0.0f}, {4.3f, 1.0f}})
      .Alpha("Elevator2/Door",
             {{0.0f, 1.0f}, {4.5f, 1.0f}, {5.0f, 0.0f}, {7.8f, 0.0f}, {8.3f, 1.0f}})
      .Event(0.0f, "ChangeTextElevator1HUD", full)
      .Event(0.0f, "ChangeTextElevator2HUD", full)
      .Event(1.6f, "ChangeTextElevator1HUD", riding)
      .Event(2.8f + OutOfCab(-ELEVATOR_X), "ChangeTextElevator1HUD", full)
      .Event(5.6f, "ChangeTextElevator2HUD", riding)
      .Event(6.8f + OutOfCab(ELEVATOR_X), "ChangeTextElevator2HUD", full)
      .Length(8.6f)
      .Loop();
}

// A small bounce of the person's head and body, as if walking.
AnimationClip BounceClip() {
  // Moves the head and body inside the character while the visit clip moves the character itself,
  // so the two clips add up instead of overwriting each other. The head rises by 8 and the body by
  // 5, and both are back after 0.4 seconds.
  return AnimationClip("bounce")
      .Position(
          "Head",
          {{0.0f, {0.0f, 62.0f, 0.0f}}, {0.2f, {0.0f, 70.0f, 0.0f}}, {0.4f, {0.0f, 62.0f, 0.0f}}},
          Ease::Smooth)
      .Position("Body",
                {{0.0f, {0.0f, -40.0f, 0.0f}},
                 {0.2f, {0.0f, -35.0f, 0.0f}},
                 {0.4f, {0.0f, -40.0f, 0.0f}}},
                Ease::Smooth)
      .Loop();
}

Animator& StoppedAnimator(GameObject& object, AnimationClip clip) {
  // The name is copied before the clip is moved into the animator controller, as it cannot be
  // relied on afterwards.
  std::string state = clip.name();
  Animator& animator =
      object.AddComponent<Animator>(AnimatorController().State(std::move(state), std::move(clip)));
  // Nothing plays while the help is closed; whoever receives the animator has to enable it.
  animator.SetEnabled(false);
  return animator;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    // The break goes before a line, and only when there is text already, so the result has none at
    // its end. Empty lines in the middle are kept, while empty ones at the very start vanish.
    joined += (joined.empty() ? "" : "\n") + line;
  }
  return joined;
}

}  // namespace

void HelpLayout::BuildRulesPage(GameObject& page) {
  Paragraph(page, "TextRules", {TEXT_WIDTH, 470.0f}, {0.0f, -20.0f}, UiStyle::FONT_BODY,
            "HELP_PAGE1", TextAnchor::UpperLeft);
  Text& title =
      UiStyle::Label(page, "TextKeysTitle", {0.5f, 1.0f}, {TEXT_WIDTH, 70.0f}, {0.0f, -530.0f},
                     UiStyle::FONT_BODY, UiStyle::ORANGE, "HELP_KEYS", TextAnchor::MiddleLeft);
  title.bold = true;
  // Its top is at -580 and its height 590, so it ends at -1170, just inside the page's 1180. A
  // longer list of keys shrinks down to the smallest font before it runs out of room.
  Text& keys = Paragraph(page, "TextKeys", {TEXT_WIDTH, 590.0f}, {0.0f, -580.0f},
                         UiStyle::FONT_SMALL, "", TextAnchor::UpperLeft);
  keys.text = JoinLines(KeyMap::HelpLines());
  keys.color = UiStyle::INK_SOFT;
}

void HelpLayout::BuildExamplePage(GameObject& page, Panel& panel) {
  Paragraph(page, "TextExample", {TEXT_WIDTH, 300.0f}, {0.0f, -20.0f}, UiStyle::FONT_BODY,
            "HELP_PAGE2", TextAnchor::UpperCenter);
  // Pinned by its bottom edge, 130 units above the page's. Its children are anchored to its
  // centre, so their coordinates do not depend on this pivot.
  GameObject& example =
      Pinned(page, "Example", {0.5f, 0.0f}, EXAMPLE_SIZE, {0.0f, 130.0f}, {0.5f, 0.0f});
  Box(example, "Floor", {EXAMPLE_SIZE.x, 16.0f}, {0.0f, FLOOR_Y - 8.0f}, UiStyle::INK_SOFT, 8.0f);
  BuildElevator(example, 1, -ELEVATOR_X);
  BuildElevator(example, 2, ELEVATOR_X);
  GameObject& character = BuildCharacter(example);

  HelpAnimation& help = example.AddComponent<HelpAnimation>();
  // These paths repeat the names given by BuildElevator and BuildCharacter, which must already
  // have run.
  help.textElevator1HUD = example.Find("Elevator1HUD/Text")->GetComponent<Text>();
  help.textElevator2HUD = example.Find("Elevator2HUD/Text")->GetComponent<Text>();
  help.textCharHUD = character.Find("Body/TextCharHUD")->GetComponent<Text>();
  help.OnEnable();
  panel.helpAnimation = help;

  // The animator sits on the example, so the clip's paths start there; the bounce sits on the
  // character and starts from it. The event names bound below must be spelled as in VisitClip.
  Animator& visit = StoppedAnimator(example, VisitClip());
  visit.BindEvent("ChangeTextElevator1HUD", help, &HelpAnimation::ChangeTextElevator1HUD);
  visit.BindEvent("ChangeTextElevator2HUD", help, &HelpAnimation::ChangeTextElevator2HUD);
  panel.animators.push_back(visit);
  panel.animators.push_back(StoppedAnimator(character, BounceClip()));
}

HelpLayout::Panel HelpLayout::Build(GameObject& canvas) {
  Panel panel;
  GameObject& helpUI = UiStyle::Panel(canvas, "HelpUI", UiStyle::CLEAR);
  panel.helpUI = helpUI;
  UiStyle::Shade(helpUI);
  UiStyle::Card(helpUI, "Card", CENTER, CARD_SIZE, {0.0f, 0.0f}, UiStyle::CREAM);
  UiStyle::Label(helpUI, "TextTitle", CENTER, {860.0f, 120.0f}, {0.0f, 700.0f},
                 UiStyle::FONT_HEADING, UiStyle::ORANGE, "HELP_TITLE")
      .bold = true;

  GameObject& view = UiStyle::Element(helpUI, "Scroll View", CENTER, HELP_PAGE_SIZE, {0.0f, 0.0f});
  // Cuts off what lies outside the view, so the neighbouring page stays hidden and is seen only
  // while the pages slide.
  view.AddComponent<RectMask2D>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  // One strip as wide as all the pages, held by its left edge. Page 1 starts at 0 and page 2 at
  // 900, so turning a page shifts the strip by 900. PAGES only sets the width; each page still has
  // to be built below.
  GameObject& content =
      Pinned(view, "Content", LEFT,
             {HELP_PAGE_SIZE.x * static_cast<float>(HelpController::PAGES), HELP_PAGE_SIZE.y},
             {0.0f, 0.0f}, LEFT);
  scroll.content = RectTransform::Of(content);
  GameObject& page1 = Pinned(content, "Page1", LEFT, HELP_PAGE_SIZE, {0.0f, 0.0f}, LEFT);
  GameObject& page2 =
      Pinned(content, "Page2", LEFT, HELP_PAGE_SIZE, {HELP_PAGE_SIZE.x, 0.0f}, LEFT);
  BuildRulesPage(page1);
  BuildExamplePage(page2, panel);

  panel.buttonLeft =
      UiStyle::RoundButton(helpUI, "ButtonLeft", "<", CENTER, {-380.0f, BUTTON_ROW_Y},
                           UiStyle::ORANGE_SOFT, UiStyle::INK);
  panel.buttonRight =
      UiStyle::RoundButton(helpUI, "ButtonRight", ">", CENTER, {380.0f, BUTTON_ROW_Y},
                           UiStyle::ORANGE_SOFT, UiStyle::INK);
  panel.buttonOK = UiStyle::PrimaryButton(helpUI, "ButtonOK", "OK", CENTER, UiStyle::BUTTON_MEDIUM,
                                          {0.0f, BUTTON_ROW_Y});
  return panel;
}

void HelpLayout::Connect(const Panel& panel, HelpController& controller,
                         const std::vector<Opener>& openers) {
  controller.helpUI = panel.helpUI;
  // The controller gets the same animators that BuildExamplePage stopped, the visit first and the
  // bounce second.
  controller.animators = panel.animators;
  controller.helpAnimation = panel.helpAnimation;
  Ref<HelpController> help(controller);
  ClickBinding::Bind(panel.buttonLeft, help, &HelpController::OnClickPageButton, -1);
  ClickBinding::Bind(panel.buttonRight, help, &HelpController::OnClickPageButton, +1);
  ClickBinding::Bind(panel.buttonOK, help, &HelpController::OnClickOK);
  for (const auto& [button, screen] : openers) {
    // Every opener passes its own screen, so a single handler serves help buttons on different
    // screens. The button is switched on after it is bound, and a press therefore always finds its
    // handler.
    ClickBinding::Bind(button, help, &HelpController::OnClickHelp, Ref<GameObject>(screen));
    button->gameObject().SetActive(true);
  }
}

}  // namespace liftload
