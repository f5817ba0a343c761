#include "content/stage_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/chip_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/coin_counter.h"
#include "screens/result_title_card.h"

namespace liftload {

namespace {

constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f};
constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};
constexpr glm::vec2 WEIGHT_LABEL_SIZE{96.0f, 40.0f};
constexpr int WEIGHT_FONT = 28;
constexpr int WEIGHT_MIN_FONT = 20;
// The weight label hangs above the point it is placed at, over its person's head.
constexpr glm::vec2 WEIGHT_LABEL_PIVOT{0.5f, 0.0f};
constexpr glm::vec2 LOCK_BADGE_SIZE{30.0f, 30.0f};
constexpr glm::vec4 LOCK_GREEN{0.0f, 0.45f, 0.2f, 1.0f};
constexpr glm::vec4 SELECTED_RING{1.0f, 0.6f, 0.16f, 1.0f};
// The load label's chip: dark enough that the amber, red and green of the load read at a
// contrast of 4.5 : 1 or more (pure red on it: about 5 : 1).
constexpr glm::vec4 LOAD_LABEL_BACK{0.04f, 0.05f, 0.09f, 0.96f};
constexpr glm::vec4 OVERLOAD_RED{1.0f, 0.12f, 0.12f, 1.0f};
constexpr glm::vec2 LOAD_LABEL_SIZE{200.0f, 56.0f};
constexpr int LOAD_FONT = 32;
constexpr int LOAD_MIN_FONT = 28;
constexpr float NUMBER_DISC = 34.0f;
constexpr float ALERT_DISC = 32.0f;
constexpr int NUMBER_FONT = 24;
// The chip stands on the point it is placed at, the top of its cab's picture: one line or two,
// it grows into the band between the cab and the cab or the bar above.
constexpr glm::vec2 LOAD_LABEL_PIVOT{0.5f, 0.0f};
constexpr float OUTLINE = 6.0f;
constexpr float TARGET_RING = 12.0f;
constexpr glm::vec4 COIN_GOLD = UiStyle::COIN_GOLD;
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
  RectTransform::Of(root).Place(CENTER, WEIGHT_LABEL_SIZE, {0.0f, 0.0f}, WEIGHT_LABEL_PIVOT);
  // Shown while the person is selected: a ring around the label in the selection colour.
  GameObject& ring = UiStyle::Element(root, "Selected", CENTER, WEIGHT_LABEL_SIZE);
  RectTransform::Of(ring).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {-OUTLINE, -OUTLINE},
                                  {OUTLINE, OUTLINE});
  Image& ringFace = ring.AddComponent<Image>();
  ringFace.color = SELECTED_RING;
  UiStyle::Round(ringFace, WEIGHT_LABEL_SIZE.y * 0.5f + OUTLINE);
  ringFace.raycastTarget = false;
  ring.SetActive(false);

  GameObject& chip = UiStyle::Element(root, "Chip", CENTER, WEIGHT_LABEL_SIZE);
  RectTransform::Of(chip).Stretch();
  Image& back = chip.AddComponent<Image>();
  back.color = UiStyle::LABEL_BACK;
  UiStyle::Round(back, WEIGHT_LABEL_SIZE.y * 0.5f);
  back.raycastTarget = false;
  Text& text = UiStyle::Label(root, "Text", CENTER, WEIGHT_LABEL_SIZE, {0.0f, 0.0f}, WEIGHT_FONT,
                              UiStyle::INK);
  text.bold = true;
  text.fit = TextFitRules{false, WEIGHT_MIN_FONT, true};
  RectTransform::Of(text.gameObject())
      .Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {8.0f, 0.0f}, {-8.0f, 0.0f});
  BuildLockBadge(root);
  root.SetActive(false);
}

void StageLayout::BuildLockBadge(GameObject& label) {
  // A padlock on a green disc at the label's right end: a hinted person is locked, which the
  // label's green alone would not tell everyone.
  GameObject& badge = UiStyle::Element(label, "Lock", {1.0f, 0.5f}, LOCK_BADGE_SIZE, {4.0f, 0.0f});
  Image& disc = badge.AddComponent<Image>();
  disc.color = LOCK_GREEN;
  UiStyle::Round(disc, LOCK_BADGE_SIZE.x * 0.5f);
  disc.raycastTarget = false;
  struct Part {
    const char* name;
    glm::vec2 size;
    glm::vec2 position;
    glm::vec4 color;
    float radius;
  };
  const Part parts[] = {
      {"Shackle", {14.0f, 14.0f}, {0.0f, 4.0f}, UiStyle::WHITE, 7.0f},
      {"ShackleHole", {7.0f, 8.0f}, {0.0f, 4.0f}, LOCK_GREEN, 3.5f},
      {"Body", {18.0f, 12.0f}, {0.0f, -4.0f}, UiStyle::WHITE, 2.0f},
  };
  for (const Part& part : parts) {
    GameObject& piece = UiStyle::Element(badge, part.name, CENTER, part.size, part.position);
    Image& face = piece.AddComponent<Image>();
    face.color = part.color;
    UiStyle::Round(face, part.radius);
    face.raycastTarget = false;
  }
  badge.SetActive(false);
}

RectTransform& StageLayout::BuildLoadLabel(GameObject& parent, const std::string& name) {
  GameObject& label = UiStyle::Element(parent, name, CENTER, LOAD_LABEL_SIZE);
  RectTransform::Of(label).pivot = LOAD_LABEL_PIVOT;
  // Overload is told by more than the red: a red outline round the chip and a "!" badge.
  // Lit while a dragged person is over the elevator: where a release would board it.
  GameObject& target = UiStyle::Element(label, "Target", CENTER, LOAD_LABEL_SIZE);
  RectTransform::Of(target).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {-TARGET_RING, -TARGET_RING},
                                    {TARGET_RING, TARGET_RING});
  Image& glow = target.AddComponent<Image>();
  glow.color = SELECTED_RING;
  UiStyle::Round(glow, LOAD_LABEL_SIZE.y * 0.5f + TARGET_RING);
  glow.raycastTarget = false;
  target.SetActive(false);
  GameObject& outline = UiStyle::Element(label, "Outline", CENTER, LOAD_LABEL_SIZE);
  RectTransform::Of(outline).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {-OUTLINE, -OUTLINE},
                                     {OUTLINE, OUTLINE});
  Image& ring = outline.AddComponent<Image>();
  ring.color = OVERLOAD_RED;
  UiStyle::Round(ring, LOAD_LABEL_SIZE.y * 0.5f + OUTLINE);
  ring.raycastTarget = false;
  outline.SetActive(false);

  GameObject& chip = UiStyle::Element(label, "Chip", CENTER, LOAD_LABEL_SIZE);
  RectTransform::Of(chip).Stretch();
  Image& back = chip.AddComponent<Image>();
  back.color = LOAD_LABEL_BACK;
  UiStyle::Round(back, LOAD_LABEL_SIZE.y * 0.5f);
  back.raycastTarget = false;
  Text& text = UiStyle::Label(label, "Text", CENTER, LOAD_LABEL_SIZE, {0.0f, 0.0f}, LOAD_FONT,
                              UiStyle::ORANGE);
  text.bold = true;
  // Two lines at the stage's one size before any label shrinks (the stage chose a size all fit).
  text.fit = TextFitRules{true, LOAD_MIN_FONT, false};

  // On the chip's top right corner, reaching no further out than the red outline, so that an
  // overloaded label keeps clear of the bars and of its neighbours as a plain one does, and of
  // the elevator's number at the left end.
  GameObject& alert = UiStyle::Element(label, "Alert", {1.0f, 1.0f}, {ALERT_DISC, ALERT_DISC},
                                       {OUTLINE - ALERT_DISC * 0.5f, OUTLINE - ALERT_DISC * 0.5f});
  Image& alertDisc = alert.AddComponent<Image>();
  alertDisc.color = OVERLOAD_RED;
  UiStyle::Round(alertDisc, ALERT_DISC * 0.5f);
  alertDisc.raycastTarget = false;
  Text& mark = UiStyle::Label(alert, "Mark", CENTER, {ALERT_DISC, ALERT_DISC}, {0.0f, 0.0f}, 26,
                              UiStyle::WHITE);
  // Not `= "!"`: GCC 12 at -O3 takes that one-letter copy for an overlapping one and, with
  // warnings as errors, stops the build.
  mark.text.assign(1, '!');
  mark.bold = true;
  alert.SetActive(false);

  // The digit that boards the elevator, at the chip's left end, while the keyboard is in use.
  GameObject& number =
      UiStyle::Element(label, "Number", {0.0f, 0.5f}, {NUMBER_DISC, NUMBER_DISC}, {26.0f, 0.0f});
  Image& numberDisc = number.AddComponent<Image>();
  numberDisc.color = UiStyle::SKY;
  UiStyle::Round(numberDisc, NUMBER_DISC * 0.5f);
  numberDisc.raycastTarget = false;
  Text& digit = UiStyle::Label(number, "Text", CENTER, {NUMBER_DISC, NUMBER_DISC}, {0.0f, 0.0f},
                               NUMBER_FONT, UiStyle::INK);
  digit.bold = true;
  number.SetActive(false);

  ChipFitter& fitter = label.AddComponent<ChipFitter>();
  fitter.text = text;
  fitter.padding = {14.0f, 6.0f};
  fitter.minWidth = LOAD_LABEL_SIZE.y * 2.0f;
  fitter.minHeight = LOAD_LABEL_SIZE.y;
  fitter.Fit();
  label.SetActive(false);
  return *label.GetComponent<RectTransform>();
}

StageLayout::Labels StageLayout::BuildLabels(GameObject& canvas) {
  Labels labels;
  // The load labels come first: they stand over the cabs' back walls, and the riders' weight
  // labels in front of them are drawn over them, never hidden behind them.
  GameObject& elevatorLabels = Layer(canvas, "ElevatorLabels");
  labels.elevatorLabels = elevatorLabels;
  for (int i = 0; i < ELEVATOR_COUNT; ++i) {
    labels.loadLabels[static_cast<size_t>(i)] =
        BuildLoadLabel(elevatorLabels, "LoadLabel" + std::to_string(i));
  }
  labels.characterLabels = Layer(canvas, "Characters");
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

  // The coins available, at the foot of the screen under the spawn points.
  panels.coinCounter = UiStyle::CoinPill(stageUI, {0.0f, 0.0f}, {160.0f, 70.0f});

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
  // Two cards on the foot of the screen, over the spawn points, below the cabs: the clear
  // title with the coin notice, and the buttons. The try-again panel shows the buttons only,
  // so the answer stays in view above them.
  Image& titleCard =
      UiStyle::Card(stageClearUI, "TitleCard", BOTTOM, {940.0f, 270.0f}, {0.0f, 715.0f});
  UiStyle::Card(stageClearUI, "Card", BOTTOM, {940.0f, 540.0f}, {0.0f, 290.0f});
  // A margin of 60 on either side: "Stage 213 Clear!" shrinks before it touches the card.
  Text& title = UiStyle::Label(stageClearUI, "TextStageClear", BOTTOM, {820.0f, 130.0f},
                               {0.0f, 775.0f}, UiStyle::FONT_TITLE, UiStyle::ORANGE);
  title.bold = true;
  title.fit = TextFitRules{true, UiStyle::FONT_HEADING, true};
  panels.textStageClear = title;

  GameObject& coins =
      UiStyle::Element(stageClearUI, "Coins", BOTTOM, {840.0f, 100.0f}, {0.0f, 645.0f});
  Image& notice = coins.AddComponent<Image>();
  notice.color = UiStyle::CREAM;
  UiStyle::Round(notice, 50.0f);
  GameObject& icon = UiStyle::Element(coins, "Icon", {0.0f, 0.5f}, {70.0f, 70.0f}, {60.0f, 0.0f});
  Image& coin = icon.AddComponent<Image>();
  coin.color = COIN_GOLD;
  UiStyle::Round(coin, 35.0f);
  Text& coinText = UiStyle::Label(coins, "Text", CENTER, {700.0f, 90.0f}, {30.0f, 0.0f},
                                  UiStyle::FONT_BODY, UiStyle::INK);
  coinText.fit = TextFitRules{false, UiStyle::FONT_SMALL - 8, true};
  panels.coins = coins;
  // A replay shows the title alone: the card wraps it, keeping its top edge.
  ResultTitleCard& fit = titleCard.gameObject().AddComponent<ResultTitleCard>();
  fit.title = title.gameObject();
  fit.coins = coins;
  fit.withCoins = {715.0f, 270.0f, 775.0f};
  fit.titleOnly = {765.0f, 170.0f, 765.0f};

  panels.buttonNextStage = UiStyle::PrimaryButton(stageClearUI, "ButtonNextStage", "", BOTTOM,
                                                  {700.0f, 150.0f}, {0.0f, 445.0f});
  panels.buttonStageSelect =
      UiStyle::SecondaryButton(stageClearUI, "ButtonStageSelect", "RESULT_STAGE_SELECT", BOTTOM,
                               {700.0f, 120.0f}, {0.0f, 270.0f});
  panels.buttonReview = SmallButton(stageClearUI, "ButtonReview", "REVIEW", BOTTOM, {-300, 110});
  panels.buttonShare = SmallButton(stageClearUI, "ButtonShare", "SHARE", BOTTOM, {0, 110});
  panels.buttonApps = SmallButton(stageClearUI, "ButtonApps", "APPS", BOTTOM, {300, 110});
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
