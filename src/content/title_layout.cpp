/*
 * Builds the title screen and its settings and information panels, and hands back references to
 * the controls that other code reads or binds. Build fills one Built through three helpers, each
 * adding a separate full-size panel to the canvas. The title comes first, so the two panels,
 * created after it, are drawn over it. No button is bound to an action here, and neither unit is
 * selected.
 */
#include "content/title_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

namespace liftload {

namespace {

constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};
constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr const char* GAME_NAME = "Lift Load";

}  // namespace

// The order of these calls is the drawing order of the three panels.
TitleLayout::Built TitleLayout::Build(GameObject& canvas) {
  Built built;
  BuildTitle(canvas, built);
  BuildConfig(canvas, built);
  BuildInfo(canvas, built);
  return built;
}

void TitleLayout::BuildTitle(GameObject& canvas, Built& built) {
  GameObject& titleUI = UiStyle::Panel(canvas, "TitleUI", UiStyle::CLEAR);
  built.titleUI = titleUI;

  // Created before the logo and tagline so that it lies behind them. It reaches from 365 to 695
  // below the top edge, which encloses both texts.
  UiStyle::Card(titleUI, "LogoCard", TOP, {900.0f, 330.0f}, {0.0f, -530.0f},
                {1.0f, 1.0f, 1.0f, 0.9f});
  Text& logo = UiStyle::Label(titleUI, "TextLogo", TOP, {880.0f, 200.0f}, {0.0f, -500.0f},
                              UiStyle::FONT_LOGO, UiStyle::ORANGE);
  // The name is written directly and the label gets no key, so no localizing component is attached
  // to it.
  logo.text = GAME_NAME;
  logo.bold = true;
  UiStyle::Label(titleUI, "TextTagline", TOP, {880.0f, 80.0f}, {0.0f, -630.0f}, UiStyle::FONT_SMALL,
                 UiStyle::INK_SOFT, "TAGLINE");

  // A full-size panel of its own, so the anchors below still refer to the edges of the whole
  // title, and the buttons can be hidden while the logo stays. It is active itself and so appears
  // together with its parent.
  GameObject& buttons = UiStyle::Panel(titleUI, "Buttons", UiStyle::CLEAR, true);
  built.buttonStart = UiStyle::PrimaryButton(buttons, "ButtonStart", "START", BOTTOM,
                                             {700.0f, 180.0f}, {0.0f, 640.0f});
  // This button and the next share the width of the start button: 340 wide at -180 and 180, they
  // cover -350 to -10 and 10 to 350, a 700 unit row with a gap of 20.
  built.buttonConfig = UiStyle::SecondaryButton(buttons, "ButtonConfig", "SETTINGS", BOTTOM,
                                                {340.0f, 130.0f}, {-180.0f, 450.0f});
  built.buttonInfo = UiStyle::SecondaryButton(buttons, "ButtonInfo", "INFO", BOTTOM,
                                              {340.0f, 130.0f}, {180.0f, 450.0f});
  Button& collection = UiStyle::SecondaryButton(buttons, "ButtonCollection", "COLLECTION", BOTTOM,
                                                {700.0f, 130.0f}, {0.0f, 290.0f});
  // Inactive until its screen is available; the reference in Built is the way to bring it back.
  collection.gameObject().SetActive(false);
  built.buttonCollection = collection;
  built.buttonSound =
      UiStyle::RoundButton(buttons, "ButtonSound", "\xE2\x99\xAA", TOP_RIGHT, {-120.0f, -250.0f});
  Button& help = UiStyle::RoundButton(buttons, "ButtonHelp", "?", TOP_RIGHT, {-300.0f, -250.0f});
  help.gameObject().SetActive(false);
  built.buttonHelp = help;
}

void TitleLayout::BuildConfig(GameObject& canvas, Built& built) {
  GameObject& configUI = UiStyle::Panel(canvas, "ConfigUI", UiStyle::CLEAR);
  built.configUI = configUI;
  // The shade must precede the card: created later, it would dim the card as well as the title
  // behind.
  UiStyle::Shade(configUI);
  UiStyle::Card(configUI, "Card", CENTER, {920.0f, 980.0f}, {0.0f, 0.0f});
  Text& title = UiStyle::Label(configUI, "TextTitle", CENTER, {840.0f, 120.0f}, {0.0f, 370.0f},
                               UiStyle::FONT_HEADING, UiStyle::INK, "SETTINGS");
  title.bold = true;
  UiStyle::Label(configUI, "TextUnit", CENTER, {840.0f, 80.0f}, {0.0f, 230.0f}, UiStyle::FONT_BODY,
                 UiStyle::INK_SOFT, "UNIT_SETTING");
  // The group sits on the panel beside its toggles and must exist before them, since ChoiceToggle
  // joins each one to it. Which unit starts out on is left to the user of Built.
  ToggleGroup& group = configUI.AddComponent<ToggleGroup>();
  built.toggleKG = UiStyle::ChoiceToggle(configUI, "ToggleKG", "KILOGRAMS", group, CENTER,
                                         {760.0f, 150.0f}, {0.0f, 80.0f});
  built.toggleLB = UiStyle::ChoiceToggle(configUI, "ToggleLB", "POUNDS", group, CENTER,
                                         {760.0f, 150.0f}, {0.0f, -100.0f});
  // The information panel has a "ButtonOK" too, so a search by name has to start from the right
  // panel.
  built.buttonConfigOK = UiStyle::PrimaryButton(configUI, "ButtonOK", "OK", CENTER,
                                                UiStyle::BUTTON_MEDIUM, {0.0f, -340.0f});
}

void TitleLayout::BuildInfo(GameObject& canvas, Built& built) {
  GameObject& infoUI = UiStyle::Panel(canvas, "InfoUI", UiStyle::CLEAR);
  built.infoUI = infoUI;
  UiStyle::Shade(infoUI);
  UiStyle::Card(infoUI, "Card", CENTER, {940.0f, 1240.0f}, {0.0f, 0.0f});
  Text& title = UiStyle::Label(infoUI, "TextTitle", CENTER, {860.0f, 120.0f}, {0.0f, 500.0f},
                               UiStyle::FONT_HEADING, UiStyle::INK, "INFO_TITLE");
  title.bold = true;
  // A paragraph: wrapped within the card, and smaller if it must be to keep to its place.
  UiStyle::Label(infoUI, "TextInfo", CENTER, {860.0f, 360.0f}, {0.0f, 260.0f}, UiStyle::FONT_BODY,
                 UiStyle::INK, "INFO_TEXT")
      .fit = TextFitRules{true, UiStyle::FONT_SMALL - 6, false};
  // No key is passed, so the text stays blank until the version is written through this reference.
  built.textVersion = UiStyle::Label(infoUI, "TextVersion", CENTER, {860.0f, 70.0f}, {0.0f, 50.0f},
                                     UiStyle::FONT_SMALL, UiStyle::INK_SOFT);
  // The three buttons step down by 140 with a height of 120, which keeps 20 between neighbours.
  built.buttonReview = UiStyle::SecondaryButton(infoUI, "ButtonReview", "REVIEW", CENTER,
                                                {700.0f, 120.0f}, {0.0f, -100.0f});
  built.buttonShare = UiStyle::SecondaryButton(infoUI, "ButtonShare", "SHARE", CENTER,
                                               {700.0f, 120.0f}, {0.0f, -240.0f});
  built.buttonApps = UiStyle::SecondaryButton(infoUI, "ButtonApps", "APPS", CENTER,
                                              {700.0f, 120.0f}, {0.0f, -380.0f});
  built.buttonInfoOK = UiStyle::PrimaryButton(infoUI, "ButtonOK", "OK", CENTER,
                                              UiStyle::BUTTON_MEDIUM, {0.0f, -530.0f});
}

}  // namespace liftload
