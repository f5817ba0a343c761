/*
 * Builds the stage select screen as a tree of UI objects under the canvas and returns references
 * to the parts that other code drives. Build lays out the backing card, the title, a grid and the
 * surrounding buttons, in that order, because siblings created later are drawn over earlier ones.
 * The grid receives a single stage button, made by BuildStageButton, which also serves for
 * dressing further copies. No stage number or page is chosen here.
 */
#include "content/stage_select_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/coin_counter.h"
#include "screens/stage_button.h"

namespace liftload {

namespace {

constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};
constexpr glm::vec2 CELL{156.0f, 156.0f};
constexpr glm::vec2 CELL_SPACING{18.0f, 18.0f};
constexpr int COLUMNS = 5;
constexpr float NUMBER_MARGIN = 16.0f;  // between a stage's number and the edge of its button
constexpr glm::vec4 CHECK_GREEN{0.1f, 0.6f, 0.3f, 1.0f};

}  // namespace

// Expects a bare object: it sets the layer, rect and components itself, and leaves the number's
// text blank for whoever assigns the stage.
void StageSelectLayout::BuildStageButton(GameObject& root) {
  root.layer = Layers::UI;
  RectTransform::Of(root).Place(CENTER, CELL);
  Image& face = root.AddComponent<Image>();
  face.color = StageButton::COLOR_OPEN;
  UiStyle::Round(face, 40.0f);
  Button& button = root.AddComponent<Button>();
  button.SetTargetGraphic(&face);
  // Locked stages stay clearly grey rather than fading into the card.
  button.disabledColor = {1.0f, 1.0f, 1.0f, 0.75f};
  // The size given here is provisional. The Stretch below replaces it with the button's own rect
  // less 16 on each side, so the number has 156 - 32 = 124 units of width.
  Text& number = UiStyle::Label(root, "Text", CENTER, CELL, {0.0f, 0.0f}, UiStyle::FONT_HEADING,
                                UiStyle::WHITE);
  number.bold = true;
  // Three digits shrink to stay inside the rounded face, clear of its corners.
  RectTransform::Of(number.gameObject())
      .Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec2(NUMBER_MARGIN), glm::vec2(-NUMBER_MARGIN));
  number.fit = TextFitRules{false, UiStyle::FONT_SMALL, true};
  // A cleared stage wears a check mark, so that it does not look like a locked one.
  GameObject& check =
      UiStyle::Element(root, "Check", {1.0f, 1.0f}, {54.0f, 54.0f}, {-22.0f, -22.0f});
  Image& disc = check.AddComponent<Image>();
  disc.color = CHECK_GREEN;
  // Half of the 54 unit side, which turns the square into a full circle.
  UiStyle::Round(disc, 27.0f);
  // The badge overlaps the button's corner, so its disc must let a touch through to the button's
  // face.
  disc.raycastTarget = false;
  Text& mark =
      UiStyle::Label(check, "Mark", CENTER, {54.0f, 54.0f}, {0.0f, 0.0f}, 36, UiStyle::WHITE);
  mark.text = "\xE2\x9C\x93";  // a check mark
  mark.bold = true;
  // Hidden from the start, so a fresh button does not look cleared.
  check.SetActive(false);
  // The component has to exist before the binding below, which takes a reference to it as the
  // receiver of the tap.
  StageButton& stageButton = root.AddComponent<StageButton>();
  stageButton.image = face;
  stageButton.text = number;
  ClickBinding::Bind(button, Ref<StageButton>(stageButton), &StageButton::OnClick);
}

StageSelectLayout::Built StageSelectLayout::Build(GameObject& canvas) {
  Built built;
  GameObject& stageSelectUI = UiStyle::Panel(canvas, "StageSelectUI", UiStyle::CLEAR);
  built.stageSelectUI = stageSelectUI;

  // See-through, so that the people queuing in the building behind show between the buttons.
  UiStyle::Card(stageSelectUI, "Card", CENTER, {940.0f, 1260.0f}, {0.0f, -60.0f},
                {1.0f, 0.97f, 0.9f, 0.3f});
  Text& title = UiStyle::Label(stageSelectUI, "TextTitle", CENTER, {900.0f, 120.0f}, {0.0f, 480.0f},
                               UiStyle::FONT_HEADING, UiStyle::INK, "STAGE_SELECT");
  title.bold = true;

  // Five cells and the four gaps between them: 156 * 5 + 18 * 4 = 852, which leaves 44 on either
  // side within the 940 wide card. Rows use the same cell and gap, so five of them fill the square
  // exactly.
  const float gridWidth = CELL.x * COLUMNS + CELL_SPACING.x * (COLUMNS - 1);
  GameObject& grid =
      UiStyle::Element(stageSelectUI, "StageButtons", CENTER, {gridWidth, gridWidth}, {0, -20});
  GridLayoutGroup& layout = grid.AddComponent<GridLayoutGroup>();
  layout.cellSize = CELL;
  layout.spacing = CELL_SPACING;
  layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout.constraintCount = COLUMNS;
  layout.childAlignment = TextAnchor::UpperCenter;
  built.rootOfStageButtons = grid;

  // Created directly under the grid, which decides its place among the cells.
  GameObject& original = stageSelectUI.scene().CreateObject("StageButton1", &grid);
  BuildStageButton(original);
  built.originalStageButton = original.GetComponent<StageButton>();

  built.buttonLeft = UiStyle::RoundButton(stageSelectUI, "ButtonLeft", "<", CENTER,
                                          {-380.0f, -560.0f}, UiStyle::ORANGE_SOFT, UiStyle::INK);
  built.buttonRight = UiStyle::RoundButton(stageSelectUI, "ButtonRight", ">", CENTER,
                                           {380.0f, -560.0f}, UiStyle::ORANGE_SOFT, UiStyle::INK);
  built.buttonTitle = UiStyle::SecondaryButton(stageSelectUI, "ButtonTitle", "BACK_TO_TITLE",
                                               CENTER, {380.0f, 130.0f}, {0.0f, -560.0f});
  built.coinCounter = UiStyle::CoinPill(stageSelectUI, {0.0f, 1.0f}, {200.0f, -250.0f});
  built.buttonSound = UiStyle::RoundButton(stageSelectUI, "ButtonSound", "\xE2\x99\xAA", TOP_RIGHT,
                                           {-120.0f, -250.0f});
  Button& help =
      UiStyle::RoundButton(stageSelectUI, "ButtonHelp", "?", TOP_RIGHT, {-300.0f, -250.0f});
  // Hidden but still handed out in Built, so it can be shown later without rebuilding the screen.
  help.gameObject().SetActive(false);
  built.buttonHelp = help;
  return built;
}

}  // namespace liftload
