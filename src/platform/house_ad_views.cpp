/*
 * Builds each ad as a tree of UI elements under the ads' canvas and returns its root, which the
 * network keeps as the slot's view and destroys to take the ad down. Layout is in canvas units;
 * Banner alone is given pixels and divides them by the canvas scale. Full-screen ads pair a
 * backdrop over the whole canvas with a "Safe" child that holds the content and the close button.
 * ShowCountdown looks its elements up by path, so the names and nesting made in Video must match
 * those paths.
 */
#include "platform/house_ad_views.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/house_ad_network.h"
#include "platform/placeholder.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace liftload {

namespace {

constexpr glm::vec4 BANNER_FACE{1.0f, 0.95f, 0.78f, 1.0f};
constexpr glm::vec4 BADGE_FACE{0.98f, 0.74f, 0.18f, 1.0f};
constexpr glm::vec4 INK{0.16f, 0.2f, 0.3f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
// At alpha 0.96 a trace of the game shows through behind an interstitial; the video's backdrop is
// opaque.
constexpr glm::vec4 BACKDROP{0.09f, 0.13f, 0.22f, 0.96f};
constexpr glm::vec4 VIDEO_BACKDROP{0.04f, 0.05f, 0.09f, 1.0f};
constexpr glm::vec4 CARD{0.99f, 0.97f, 0.92f, 1.0f};
constexpr glm::vec4 ACCENT{0.25f, 0.55f, 0.85f, 1.0f};
constexpr glm::vec4 BAR_BACK{1.0f, 1.0f, 1.0f, 0.18f};
constexpr glm::vec4 CLOSE_FACE{1.0f, 1.0f, 1.0f, 0.92f};
constexpr glm::vec2 CLOSE_SIZE{130.0f, 130.0f};
constexpr float CLOSE_MARGIN = 40.0f;

// Screen pixels per canvas unit of the ads' canvas.
float Scale(GameObject& canvas) {
  const Canvas* c = canvas.GetComponent<Canvas>();
  return c != nullptr ? c->scaleFactor() : 1.0f;
}

// Insets of the safe area in canvas units: x left, y bottom, z right, w top.
glm::vec4 SafeInsets(GameObject& canvas) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) {
    return glm::vec4(0.0f);
  }
  const glm::vec2 screen = engine->screenSize();
  const ScreenRect safe = engine->device().SafeArea();
  const float scale = Scale(canvas);
  // The safe area's y counts from the top, so the top inset is safe.y and the bottom one is what
  // remains. On a screen 2400 high, with safe.y 90, height 2250 and scale 1.5, the bottom is (2400
  // - 2340) / 1.5 = 40 and the top 90 / 1.5 = 60.
  return glm::vec4(safe.x, screen.y - (safe.y + safe.height), screen.x - (safe.x + safe.width),
                   safe.y) /
         scale;
}

GameObject& Element(GameObject& parent, const std::string& name) {
  GameObject& element = parent.scene().CreateObject(name, &parent);
  element.layer = Layers::UI;
  RectTransform::Of(element);
  return element;
}

Image& Fill(GameObject& element, glm::vec4 color, float corner = 0.0f) {
  Image& image = element.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = corner;
  if (corner > 0.0f) {
    image.shadow = UiShadow{};  // rounded cards and buttons stand off the page, as the game's do
  }
  return image;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& value, int fontSize,
            glm::vec4 color, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
  GameObject& element = Element(parent, name);
  RectTransform::Of(element).Place(anchor, size, position);
  Text& text = element.AddComponent<Text>();
  text.text = value;
  text.fontSize = fontSize;
  text.color = color;
  return text;
}

// The part of a full-screen panel that stays clear of notches and bars.
GameObject& SafePart(GameObject& panel, GameObject& canvas) {
  const glm::vec4 insets = SafeInsets(canvas);
  GameObject& safe = Element(panel, "Safe");
  // The right and top insets are negated because they pull the upper right corner inwards.
  RectTransform::Of(safe).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {insets.x, insets.y},
                                  {-insets.z, -insets.w});
  return safe;
}

GameObject& Backdrop(GameObject& canvas, const std::string& name, glm::vec4 color) {
  GameObject& panel = Element(canvas, name);
  RectTransform::Of(panel).Stretch();
  Fill(panel, color);  // a raycast target: touches stop here
  return panel;
}

void Badge(GameObject& parent, const HouseAdTexts& texts, glm::vec2 anchor, glm::vec2 size,
           glm::vec2 position, int fontSize) {
  GameObject& badge = Element(parent, "Badge");
  RectTransform::Of(badge).Place(anchor, size, position);
  Fill(badge, BADGE_FACE, size.y * 0.3f).raycastTarget = false;
  Label(badge, "Text", texts.badge, fontSize, INK, {0.5f, 0.5f}, size, {0.0f, 0.0f}).bold = true;
}

void CloseButton(GameObject& safe, const HouseAdTexts& texts, HouseAdViews::CloseAction onClose) {
  GameObject& element = Element(safe, "ButtonClose");
  // Half the size is added to the margin because the position is that of the button's middle: 40 +
  // 65 = 105 units in from the top and right edges. The corner radius of half the height then
  // makes the square face a circle.
  RectTransform::Of(element).Place(
      {1.0f, 1.0f}, CLOSE_SIZE,
      {-CLOSE_MARGIN - CLOSE_SIZE.x * 0.5f, -CLOSE_MARGIN - CLOSE_SIZE.y * 0.5f});
  Image& face = Fill(element, CLOSE_FACE, CLOSE_SIZE.y * 0.5f);
  Button& button = element.AddComponent<Button>();
  button.SetTargetGraphic(&face);
  button.onClick.AddListener(std::move(onClose));
  Label(element, "Text", texts.close, 72, INK, {0.5f, 0.5f}, CLOSE_SIZE, {0.0f, 0.0f}).bold = true;
}

}  // namespace

GameObject& HouseAdViews::Banner(GameObject& canvas, const HouseAdTexts& texts,
                                 const HouseAdTexts::Creative& creative, glm::vec2 sizePixels,
                                 bool atTop) {
  const float scale = Scale(canvas);
  const glm::vec4 insets = SafeInsets(canvas);
  const glm::vec2 size = sizePixels / scale;
  GameObject& banner = Element(canvas, "Banner");
  RectTransform& rect = RectTransform::Of(banner);
  if (atTop) {
    // Anchor and pivot lie on the same edge, so the banner's own edge sits on the safe area's and
    // the strip grows inwards whatever its height.
    rect.Place({0.5f, 1.0f}, size, {0.0f, -insets.w}, {0.5f, 1.0f});
  } else {
    rect.Place({0.5f, 0.0f}, size, {0.0f, insets.y}, {0.5f, 0.0f});
  }
  Fill(banner, BANNER_FACE);
  const float h = size.y;
  // Everything scales with the height. In a banner of 640 by 100 units the badge is 90 wide around
  // x = 60 and ends at 105; the headline is 500 wide around 370 and runs from 120 to 620, clear of
  // the badge.
  Badge(banner, texts, {0.0f, 0.5f}, {h * 0.9f, h * 0.5f}, {h * 0.6f, 0.0f},
        static_cast<int>(h * 0.3f));
  Text& headline = Label(banner, "Text", creative.headline, static_cast<int>(h * 0.34f), INK,
                         {0.5f, 0.5f}, {size.x - h * 1.4f, h}, {h * 0.5f, 0.0f});
  headline.bold = true;
  return banner;
}

GameObject& HouseAdViews::Interstitial(GameObject& canvas, const HouseAdTexts& texts,
                                       const HouseAdTexts::Creative& creative,
                                       CloseAction onClose) {
  GameObject& panel = Backdrop(canvas, "Interstitial", BACKDROP);
  GameObject& safe = SafePart(panel, canvas);
  GameObject& card = Element(safe, "Card");
  RectTransform::Of(card).Place({0.5f, 0.5f}, {900.0f, 860.0f});
  Fill(card, CARD, 48.0f);
  Badge(card, texts, {0.0f, 1.0f}, {120.0f, 64.0f}, {110.0f, -70.0f}, 38);
  GameObject& stripe = Element(card, "Stripe");
  RectTransform::Of(stripe).Place({0.5f, 1.0f}, {760.0f, 12.0f}, {0.0f, -170.0f});
  Fill(stripe, ACCENT, 6.0f).raycastTarget = false;
  // Heights from the card's middle: the stripe lies at 430 - 170 = 260, the headline covers 60 to
  // 220 and the body -310 to 50. The gaps are small, so enlarging one box means moving its
  // neighbours.
  Label(card, "Headline", creative.headline, 64, ACCENT, {0.5f, 0.5f}, {820.0f, 160.0f},
        {0.0f, 140.0f})
      .bold = true;
  Label(card, "Body", creative.body, 46, INK, {0.5f, 0.5f}, {820.0f, 360.0f}, {0.0f, -130.0f});
  CloseButton(safe, texts, std::move(onClose));
  return panel;
}

GameObject& HouseAdViews::Video(GameObject& canvas, const HouseAdTexts& texts,
                                const HouseAdTexts::Creative& creative, CloseAction onClose) {
  GameObject& panel = Backdrop(canvas, "RewardedVideo", VIDEO_BACKDROP);
  GameObject& safe = SafePart(panel, canvas);
  // 105 below the top is also where the close button's middle lies, so the two line up.
  Badge(safe, texts, {0.0f, 1.0f}, {120.0f, 64.0f}, {110.0f, -105.0f}, 38);
  Label(safe, "Headline", creative.headline, 64, WHITE, {0.5f, 0.5f}, {960.0f, 200.0f},
        {0.0f, 420.0f})
      .bold = true;
  Label(safe, "Body", creative.body, 48, WHITE, {0.5f, 0.5f}, {960.0f, 400.0f}, {0.0f, 130.0f});
  Label(safe, "Countdown", "", 96, BADGE_FACE, {0.5f, 0.5f}, {960.0f, 160.0f}, {0.0f, -220.0f})
      .bold = true;
  GameObject& bar = Element(safe, "Bar");
  RectTransform::Of(bar).Place({0.5f, 0.5f}, {760.0f, 28.0f}, {0.0f, -360.0f});
  Fill(bar, BAR_BACK, 14.0f).raycastTarget = false;
  GameObject& fill = Element(bar, "Fill");
  RectTransform::Of(fill).Stretch();
  Fill(fill, BADGE_FACE, 14.0f).raycastTarget = false;
  Label(safe, "Note", texts.rewardNote, 40, WHITE, {0.5f, 0.5f}, {960.0f, 120.0f}, {0.0f, -460.0f});
  CloseButton(safe, texts, std::move(onClose));
  // Called last, once the countdown and the bar exist, so that the ad opens with 5 seconds and a
  // full bar instead of an empty label.
  ShowCountdown(panel, texts, HouseAdNetwork::VIDEO_SECONDS);
  return panel;
}

void HouseAdViews::ShowCountdown(GameObject& video, const HouseAdTexts& texts, float secondsLeft) {
  const float left = std::max(secondsLeft, 0.0f);
  if (GameObject* countdown = video.Find("Safe/Countdown")) {
    // Rounded up, so 4.2 shows as 5 and 0 appears only when nothing is left.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
    // A countdown text without a place for the seconds shows the seconds alone.
    const bool marked = texts.countdown.find(Placeholder::MARK) != std::string::npos;
    countdown->GetComponent<Text>()->text =
        marked ? Placeholder::Replace(texts.countdown, seconds) : seconds;
  }
  if (GameObject* fill = video.Find("Safe/Bar/Fill")) {
    // The anchor is a share of the bar's width: 4.2 seconds of 5 give 0.84. Only the lower end is
    // clamped, so secondsLeft must not exceed VIDEO_SECONDS, or the fill would run past the bar.
    RectTransform::Of(*fill).anchorMax.x = left / HouseAdNetwork::VIDEO_SECONDS;
  }
}

}  // namespace liftload
