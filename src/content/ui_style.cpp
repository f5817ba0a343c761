/*
 * Provides the building blocks from which the screens are assembled, so that they share colours,
 * corners, shadows and text sizes. Element creates and places an object, and the cards, labels,
 * buttons, toggles and coin displays add their components on top of it; Panel and Shade instead
 * stretch over their parent. Round gives images their corners and shadow, and Localize ties a text
 * to its key. The functions keep no state, and the objects they return belong to the scene.
 */
#include "content/ui_style.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "screens/coin_counter.h"
#include "screens/screen_shade.h"
#include "services/ui_localize.h"

namespace liftload {

namespace {

// Colours the whole face of a choice toggle; the small box inside it is white.
constexpr glm::vec4 CHECK_BOX{0.93f, 0.95f, 0.98f, 1.0f};

}  // namespace

// The layer is set explicitly rather than taken from the parent. The position is measured from the
// anchor point.
GameObject& UiStyle::Element(GameObject& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 position) {
  GameObject& element = parent.scene().CreateObject(name, &parent);
  element.layer = Layers::UI;
  RectTransform::Of(element).Place(anchor, size, position);
  return element;
}

GameObject& UiStyle::Panel(GameObject& parent, const std::string& name, glm::vec4 background,
                           bool shown) {
  GameObject& panel = parent.scene().CreateObject(name, &parent);
  panel.layer = Layers::UI;
  RectTransform::Of(panel).Stretch();
  // A fully transparent background gets no Image at all, so the panel itself has nothing to draw
  // or to catch touches with.
  if (background.a > 0.0f) {
    panel.AddComponent<Image>().color = background;
  }
  panel.SetActive(shown);
  return panel;
}

// Covers the whole panel. Call it before adding the content that should stay bright, because later
// siblings are drawn over it.
Image& UiStyle::Shade(GameObject& panel) {
  GameObject& shade = panel.scene().CreateObject("Shade", &panel);
  shade.layer = Layers::UI;
  RectTransform::Of(shade).Stretch();
  shade.AddComponent<ScreenShade>();
  Image& image = shade.AddComponent<Image>();
  image.color = SHADE;
  return image;
}

Image& UiStyle::Card(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position, glm::vec4 color) {
  GameObject& card = Element(parent, name, anchor, size, position);
  Image& image = card.AddComponent<Image>();
  image.color = color;
  Round(image, CORNER_CARD);
  return image;
}

Text& UiStyle::Label(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position, int fontSize, glm::vec4 color, const std::string& key,
                     TextAnchor alignment) {
  GameObject& element = Element(parent, name, anchor, size, position);
  Text& text = element.AddComponent<Text>();
  text.fontSize = fontSize;
  text.color = color;
  text.alignment = alignment;
  // Without a key the text is left blank for the caller to fill.
  if (!key.empty()) {
    Localize(text, key);
  }
  return text;
}

// The shared base of the button styles. A key takes precedence over the caption, which is used
// only when the key is empty; with neither, the button starts blank.
Button& UiStyle::MakeButton(GameObject& parent, const std::string& name, const std::string& key,
                            const std::string& caption, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position, glm::vec4 face, glm::vec4 ink, int fontSize) {
  GameObject& element = Element(parent, name, anchor, size, position);
  Image& image = element.AddComponent<Image>();
  image.color = face;
  // The radius is capped at half the height, where the ends become semicircles: a button 130 high
  // never gets more than 65. Only the height is considered, so buttons are expected to be at least
  // as wide as they are high.
  Round(image, std::min(CORNER_BUTTON, size.y * 0.5f));
  Button& button = element.AddComponent<Button>();
  button.SetTargetGraphic(&image);
  Text& text = Label(element, "Text", {0.5f, 0.5f}, size, {0.0f, 0.0f}, fontSize, ink, key);
  text.bold = true;
  // Replaces the rect just given to the label, so that the text follows the button if it is
  // resized later.
  RectTransform::Of(text.gameObject()).Stretch();
  if (key.empty()) {
    text.text = caption;
  }
  return button;
}

Button& UiStyle::PrimaryButton(GameObject& parent, const std::string& name, const std::string& key,
                               glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
  return MakeButton(parent, name, key, "", anchor, size, position, ORANGE, WHITE, FONT_BUTTON);
}

// Has neither key nor caption, so the caller must write the offer's text.
Button& UiStyle::OfferButton(GameObject& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 position) {
  return MakeButton(parent, name, "", "", anchor, size, position, ORANGE, WHITE, FONT_BODY);
}

Button& UiStyle::SecondaryButton(GameObject& parent, const std::string& name,
                                 const std::string& key, glm::vec2 anchor, glm::vec2 size,
                                 glm::vec2 position) {
  return MakeButton(parent, name, key, "", anchor, size, position, CARD, INK, FONT_BUTTON);
}

// The caption is a fixed symbol, passed with an empty key so that it is not localized.
Button& UiStyle::RoundButton(GameObject& parent, const std::string& name,
                             const std::string& caption, glm::vec2 anchor, glm::vec2 position,
                             glm::vec4 face, glm::vec4 ink) {
  return MakeButton(parent, name, "", caption, anchor, BUTTON_ROUND, position, face, ink,
                    FONT_HEADING);
}

Toggle& UiStyle::ChoiceToggle(GameObject& parent, const std::string& name, const std::string& key,
                              ToggleGroup& group, glm::vec2 anchor, glm::vec2 size,
                              glm::vec2 position) {
  GameObject& element = Element(parent, name, anchor, size, position);
  Image& face = element.AddComponent<Image>();
  face.color = CHECK_BOX;
  Round(face, CORNER_CARD * 0.6f);
  Toggle& toggle = element.AddComponent<Toggle>();
  toggle.SetTargetGraphic(&face);

  // The parts scale with the height. At 760 x 150 the box is 84 wide and centred 84 from the left
  // edge, so it covers 42 to 126.
  const float box = size.y * 0.56f;
  GameObject& frame = Element(element, "Box", {0.0f, 0.5f}, {box, box}, {box, 0.0f});
  Image& frameImage = frame.AddComponent<Image>();
  frameImage.color = WHITE;
  Round(frameImage, box * 0.3f);
  // The box and its mark let touches through to the face, which belongs to the toggle.
  frameImage.raycastTarget = false;
  GameObject& mark = Element(frame, "Checkmark", {0.5f, 0.5f}, {box * 0.6f, box * 0.6f});
  Image& markImage = mark.AddComponent<Image>();
  markImage.color = ORANGE;
  // The mark's side is 0.6 of the box, so this radius is exactly half of it and the mark is a
  // circle.
  Round(markImage, box * 0.3f);
  markImage.raycastTarget = false;
  toggle.graphic = &markImage;

  // In the same example the text starts at 159.6 and is 575.2 wide, ending about 25 short of the
  // right edge.
  Text& text = Label(element, "Text", {0.0f, 0.5f}, {size.x - box * 2.2f, size.y},
                     {box * 1.9f, 0.0f}, FONT_BODY, INK, key, TextAnchor::MiddleLeft);
  // With the pivot on the left edge, the offset above gives where the text starts instead of where
  // its middle lies.
  RectTransform::Of(text.gameObject()).pivot = {0.0f, 0.5f};
  toggle.SetGroup(&group);
  return toggle;
}

// Sets corners and shadow together. The old shadow is cleared first, so a radius of zero leaves
// the image square and flat even if it was raised before.
void UiStyle::Round(Image& image, float radius) {
  image.cornerRadius = radius;
  image.shadow.reset();
  if (radius > 0.0f) {
    image.shadow = RAISED;
  }
}

// Adds a component on each call, so call it once per text.
void UiStyle::Localize(Text& text, const std::string& key) {
  text.gameObject().AddComponent<UILocalize>(key);
}

CoinCounter& UiStyle::CoinPill(GameObject& parent, glm::vec2 anchor, glm::vec2 position) {
  constexpr glm::vec2 size{250.0f, 84.0f};
  GameObject& pill = Element(parent, "Coins", anchor, size, position);
  Image& back = pill.AddComponent<Image>();
  back.color = CARD;
  Round(back, size.y * 0.5f);
  back.raycastTarget = false;
  // The coin covers 16 to 72 from the left edge, with 14 free above and below it.
  GameObject& icon = Element(pill, "Icon", {0.0f, 0.5f}, {56.0f, 56.0f}, {44.0f, 0.0f});
  Image& gold = icon.AddComponent<Image>();
  gold.color = COIN_GOLD;
  Round(gold, 28.0f);
  gold.raycastTarget = false;
  Text& number = Label(pill, "Text", {1.0f, 0.5f}, {170.0f, 80.0f}, {-100.0f, 0.0f}, FONT_SMALL,
                       INK, "", TextAnchor::MiddleCenter);
  number.bold = true;
  number.fit = TextFitRules{false, FONT_SMALL / 2, true};
  // The counter is given its text here, so callers need only the returned counter.
  CoinCounter& counter = pill.AddComponent<CoinCounter>();
  counter.text = number;
  return counter;
}

// Takes its measures from the look, unlike CoinPill, and attaches no counter: the caller writes
// the number into the child "Text".
GameObject& UiStyle::CoinRow(GameObject& parent, const CoinRowLook& look) {
  GameObject& coin = Element(parent, "Coin", look.anchor, look.size, look.position);
  Image& back = coin.AddComponent<Image>();
  back.color = CARD;
  Round(back, look.size.y * 0.5f);
  back.raycastTarget = false;
  // coinCentre is the distance from the row's left edge to the middle of the coin.
  GameObject& icon =
      Element(coin, "Icon", {0.0f, 0.5f}, glm::vec2(look.coinDiameter), {look.coinCentre, 0.0f});
  Image& gold = icon.AddComponent<Image>();
  gold.color = COIN_GOLD;
  Round(gold, look.coinDiameter * 0.5f);
  gold.raycastTarget = false;
  Label(coin, "Text", {0.5f, 0.5f}, look.numberSize, look.numberPosition, FONT_HEADING, INK).bold =
      true;
  return coin;
}

}  // namespace liftload
