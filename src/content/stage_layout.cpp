#include "content/stage_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace liftload {

namespace {

constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f};
constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};
constexpr glm::vec2 WEIGHT_LABEL_SIZE{104.0f, 52.0f};
constexpr glm::vec2 LOAD_LABEL_SIZE{212.0f, 60.0f};
constexpr glm::vec4 LOAD_LABEL_BACK{0.16f, 0.2f, 0.3f, 0.88f};
constexpr glm::vec4 COIN_GOLD{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec2 PROMO_SIZE{290.0f, 110.0f};
constexpr int PROMO_FONT = 32;

// A stretched layer with its pivot at the centre, so that its local points are the canvas's.
GameObject& Layer(GameObject& canvas, const std::string& name) {
  GameObject& layer = canvas.scene().CreateObject(name, &canvas);
  layer.layer = Layers::UI;
  RectTransform::Of(layer).Stretch();
  return layer;
}

Button& SmallButton(GameObject& parent, const std::string& name, const std::string& key,
                    glm::vec2 anchor, glm::vec2 position) {
  Button& button = UiStyle::SecondaryButton(parent, name, key, anchor, PROMO_SIZE, position);
  if (GameObject* caption = button.gameObject().Find("Text")) {
    caption->GetComponent<Text>()->fontSize = PROMO_FONT;
  }
  if (Image* face = button.gameObject().GetComponent<Image>()) {
    face->color = UiStyle::SKY;
  }
  return button;
}

}  // namespace

void StageLayout::BuildWeightLabel(GameObject& root) {
  root.layer = Layers::UI;
  RectTransform::Of(root).Place(CENTER, WEIGHT_LABEL_SIZE);
  Image& back = root.AddComponent<Image>();
  back.color = UiStyle::LABEL_BACK;
  back.cornerRadius = WEIGHT_LABEL_SIZE.y * 0.5f;
  back.raycastTarget = false;
  Text& text =
      UiStyle::Label(root, "Text", CENTER, WEIGHT_LABEL_SIZE, {0.0f, 0.0f}, 34, UiStyle::INK);
  text.bold = true;
  root.SetActive(false);
}

RectTransform& StageLayout::BuildLoadLabel(GameObject& parent, const std::string& name) {
  GameObject& label = UiStyle::Element(parent, name, CENTER, LOAD_LABEL_SIZE);
  Image& back = label.AddComponent<Image>();
  back.color = LOAD_LABEL_BACK;
  back.cornerRadius = LOAD_LABEL_SIZE.y * 0.5f;
  back.raycastTarget = false;
  Text& text =
      UiStyle::Label(label, "Text", CENTER, LOAD_LABEL_SIZE, {0.0f, 0.0f}, 28, UiStyle::ORANGE);
  text.bold = true;
  label.SetActive(false);
  return *label.GetComponent<RectTransform>();
}

StageLayout::Labels StageLayout::BuildLabels(GameObject& canvas) {
  Labels labels;
  // The riders' weight labels come first, so that an elevator's load stays readable over them.
  labels.characterLabels = Layer(canvas, "Characters");
  GameObject& elevatorLabels = Layer(canvas, "ElevatorLabels");
  labels.elevatorLabels = elevatorLabels;
  for (int i = 0; i < ELEVATOR_COUNT; ++i) {
    labels.loadLabels[static_cast<size_t>(i)] =
        BuildLoadLabel(elevatorLabels, "LoadLabel" + std::to_string(i));
  }
  return labels;
}

StageLayout::Panels StageLayout::BuildPanels(GameObject& canvas) {
  Panels panels;
  BuildStagePanel(canvas, panels);
  BuildClearPanel(canvas, panels);
  BuildBreakPanel(canvas, panels);
  return panels;
}

void StageLayout::BuildStagePanel(GameObject& canvas, Panels& panels) {
  GameObject& stageUI = UiStyle::Panel(canvas, "StageUI", UiStyle::CLEAR);
  panels.stageUI = stageUI;
  UiStyle::Card(stageUI, "TitleRibbon", TOP, {520.0f, 120.0f}, {0.0f, -250.0f}, UiStyle::BANNER);
  Text& title = UiStyle::Label(stageUI, "TextStage", TOP, {500.0f, 110.0f}, {0.0f, -250.0f},
                               UiStyle::FONT_HEADING, UiStyle::WHITE);
  title.bold = true;
  panels.textStage = title;

  // The pause and hint buttons stay hidden until their screens are bound to them.
  GameObject& buttons = UiStyle::Panel(stageUI, "Buttons", UiStyle::CLEAR, true);
  panels.stageButtons = buttons;
  Button& pause = UiStyle::RoundButton(buttons, "ButtonPause", "II", TOP_LEFT, {120.0f, -250.0f});
  pause.gameObject().SetActive(false);
  panels.buttonPause = pause;
  Button& hint = UiStyle::RoundButton(buttons, "ButtonHint", "?", TOP_RIGHT, {-120.0f, -250.0f},
                                      UiStyle::ORANGE, UiStyle::WHITE);
  hint.gameObject().SetActive(false);
  panels.buttonHint = hint;
}

void StageLayout::BuildClearPanel(GameObject& canvas, Panels& panels) {
  GameObject& stageClearUI = UiStyle::Panel(canvas, "StageClearUI", UiStyle::CLEAR);
  panels.stageClearUI = stageClearUI;
  // The card stands on the foot of the screen, over the floor, and leaves the full elevators
  // in sight.
  UiStyle::Card(stageClearUI, "Card", BOTTOM, {940.0f, 880.0f}, {0.0f, 620.0f});
  Text& title = UiStyle::Label(stageClearUI, "TextStageClear", BOTTOM, {900.0f, 140.0f},
                               {0.0f, 950.0f}, UiStyle::FONT_TITLE, UiStyle::ORANGE);
  title.bold = true;
  panels.textStageClear = title;

  GameObject& coins =
      UiStyle::Element(stageClearUI, "Coins", BOTTOM, {840.0f, 100.0f}, {0.0f, 810.0f});
  Image& notice = coins.AddComponent<Image>();
  notice.color = UiStyle::CREAM;
  notice.cornerRadius = 50.0f;
  GameObject& icon = UiStyle::Element(coins, "Icon", {0.0f, 0.5f}, {70.0f, 70.0f}, {60.0f, 0.0f});
  Image& coin = icon.AddComponent<Image>();
  coin.color = COIN_GOLD;
  coin.cornerRadius = 35.0f;
  UiStyle::Label(coins, "Text", CENTER, {700.0f, 90.0f}, {30.0f, 0.0f}, UiStyle::FONT_BODY,
                 UiStyle::INK);
  panels.coins = coins;

  panels.buttonNextStage = UiStyle::PrimaryButton(stageClearUI, "ButtonNextStage", "", BOTTOM,
                                                  {700.0f, 160.0f}, {0.0f, 640.0f});
  panels.buttonStageSelect =
      UiStyle::SecondaryButton(stageClearUI, "ButtonStageSelect", "RESULT_STAGE_SELECT", BOTTOM,
                               {700.0f, 130.0f}, {0.0f, 470.0f});
  panels.buttonReview = SmallButton(stageClearUI, "ButtonReview", "REVIEW", BOTTOM, {-300, 300});
  panels.buttonShare = SmallButton(stageClearUI, "ButtonShare", "SHARE", BOTTOM, {0, 300});
  panels.buttonApps = SmallButton(stageClearUI, "ButtonApps", "APPS", BOTTOM, {300, 300});
}

void StageLayout::BuildBreakPanel(GameObject& canvas, Panels& panels) {
  GameObject& breakUI = UiStyle::Panel(canvas, "BreakUI", UiStyle::CLEAR);
  panels.breakUI = breakUI;
  UiStyle::Shade(breakUI);
  UiStyle::Card(breakUI, "Card", CENTER, {940.0f, 1100.0f}, {0.0f, 0.0f}, UiStyle::CREAM);
  Text& clear = UiStyle::Label(breakUI, "TextClear", CENTER, {900.0f, 140.0f}, {0.0f, 400.0f},
                               UiStyle::FONT_HEADING, UiStyle::ORANGE);
  clear.bold = true;
  UiStyle::Label(breakUI, "TextEnjoy", CENTER, {900.0f, 300.0f}, {0.0f, 180.0f}, UiStyle::FONT_BODY,
                 UiStyle::INK);
  panels.buttonBreakReview = SmallButton(breakUI, "ButtonReview", "REVIEW", CENTER, {-300, -80});
  panels.buttonBreakShare = SmallButton(breakUI, "ButtonShare", "SHARE", CENTER, {0, -80});
  panels.buttonBreakApps = SmallButton(breakUI, "ButtonApps", "APPS", CENTER, {300, -80});
  panels.buttonBreakClose = UiStyle::PrimaryButton(breakUI, "ButtonClose", "CLOSE", CENTER,
                                                   UiStyle::BUTTON_MEDIUM, {0.0f, -380.0f});
}

}  // namespace liftload
