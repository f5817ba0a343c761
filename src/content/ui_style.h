#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/ui/text_anchor.h"
#include "platform/ui/ui_shadow.h"

namespace liftload {

class Button;
class CoinCounter;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;
class ToggleGroup;

// The look of every screen: a soft sky and cream palette, white rounded cards, orange primary
// buttons and big, readable text for a 1080 x 1920 portrait canvas. Layouts build their
// elements through these helpers so that all panels share one style.
class UiStyle {
 public:
  // The player's coins in a pill: a gold coin and the number ("Coins", "Coins/Text").
  static CoinCounter& CoinPill(GameObject& parent, glm::vec2 anchor, glm::vec2 position);

  // Where the parts of a coin row go (canvas units): the white pill, the gold coin at its left
  // end, and the number's box about the pill's middle.
  struct CoinRowLook {
    glm::vec2 anchor;
    glm::vec2 size;
    glm::vec2 position;
    float coinDiameter;
    float coinCentre;  // from the pill's left end
    glm::vec2 numberSize;
    glm::vec2 numberPosition;
  };
  // The coins a panel offers to spend, "Coin" with its number "Coin/Text" (the panel's
  // controller writes it) and the coin "Coin/Icon".
  static GameObject& CoinRow(GameObject& parent, const CoinRowLook& look);
  // An orange button "name" for an offer (a find, a hint, a video for coins): its controller
  // writes the caption with the price, in body size so that the longer text fits.
  static Button& OfferButton(GameObject& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 position);
  // Palette (RGBA, 0..1).
  static constexpr glm::vec4 SKY{0.80f, 0.91f, 0.98f, 1.0f};
  static constexpr glm::vec4 CREAM{1.0f, 0.97f, 0.90f, 1.0f};
  static constexpr glm::vec4 CARD{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 COIN_GOLD{1.0f, 0.78f, 0.2f, 1.0f};
  static constexpr glm::vec4 ORANGE{1.0f, 0.6f, 0.16f, 1.0f};
  static constexpr glm::vec4 ORANGE_SOFT{1.0f, 0.85f, 0.62f, 1.0f};
  static constexpr glm::vec4 INK{0.20f, 0.25f, 0.36f, 1.0f};       // body text
  static constexpr glm::vec4 INK_SOFT{0.42f, 0.48f, 0.58f, 1.0f};  // secondary text
  static constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 SHADE{0.08f, 0.12f, 0.2f, 0.45f};   // behind a modal panel
  static constexpr glm::vec4 BANNER{0.25f, 0.55f, 0.85f, 1.0f};  // the stage title ribbon
  static constexpr glm::vec4 LABEL_BACK{1.0f, 1.0f, 1.0f, 0.92f};
  static constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

  // Font sizes in canvas units.
  static constexpr int FONT_LOGO = 150;
  static constexpr int FONT_TITLE = 96;
  static constexpr int FONT_HEADING = 72;
  static constexpr int FONT_BUTTON = 60;
  static constexpr int FONT_BODY = 46;
  static constexpr int FONT_SMALL = 38;

  // Corner radii in canvas units.
  static constexpr float CORNER_CARD = 48.0f;
  static constexpr float CORNER_BUTTON = 60.0f;

  // What a rounded panel or button casts onto what lies under it (canvas units).
  static constexpr UiShadow RAISED{14.0f, 6.0f, {0.08f, 0.09f, 0.14f, 0.20f}};

  // Common sizes.
  static constexpr glm::vec2 BUTTON_WIDE{640.0f, 150.0f};
  static constexpr glm::vec2 BUTTON_MEDIUM{420.0f, 130.0f};
  static constexpr glm::vec2 BUTTON_ROUND{150.0f, 150.0f};

  // An empty UI element under parent with its rectangle pinned at anchor.
  static GameObject& Element(GameObject& parent, const std::string& name,
                             glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 size = {100.0f, 100.0f},
                             glm::vec2 position = {0.0f, 0.0f});
  // A panel stretched over its whole parent, with an optional background colour (none when
  // its alpha is 0). Panels start hidden unless shown is set.
  static GameObject& Panel(GameObject& parent, const std::string& name, glm::vec4 background,
                           bool shown = false);
  // A shade over the whole screen (past the safe area the panel lies in) that keeps touches
  // off whatever lies under a modal card.
  static Image& Shade(GameObject& panel);
  // A rounded card.
  static Image& Card(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position, glm::vec4 color = CARD);
  // A text; with a key it shows the key's text in the player's language.
  static Text& Label(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position, int fontSize, glm::vec4 color = INK,
                     const std::string& key = "", TextAnchor alignment = TextAnchor::MiddleCenter);
  // An orange button with a white caption "Text".
  static Button& PrimaryButton(GameObject& parent, const std::string& name, const std::string& key,
                               glm::vec2 anchor, glm::vec2 size, glm::vec2 position);
  // A white button with a dark caption "Text".
  static Button& SecondaryButton(GameObject& parent, const std::string& name,
                                 const std::string& key, glm::vec2 anchor, glm::vec2 size,
                                 glm::vec2 position);
  // A round button with a short symbol or word as its caption "Text" (no lookup).
  static Button& RoundButton(GameObject& parent, const std::string& name,
                             const std::string& caption, glm::vec2 anchor, glm::vec2 position,
                             glm::vec4 face = CARD, glm::vec4 ink = INK);
  // A choice of a group: a rounded box with a check mark "Checkmark" and a caption "Text".
  static Toggle& ChoiceToggle(GameObject& parent, const std::string& name, const std::string& key,
                              ToggleGroup& group, glm::vec2 anchor, glm::vec2 size,
                              glm::vec2 position);

  // Rounds the image's corners (canvas units). Whatever is rounded stands off the page and
  // casts the RAISED shadow; square images lie flat.
  static void Round(Image& image, float radius);

  // Adds the lookup of key to a text.
  static void Localize(Text& text, const std::string& key);

 private:
  static Button& MakeButton(GameObject& parent, const std::string& name, const std::string& key,
                            const std::string& caption, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position, glm::vec4 face, glm::vec4 ink, int fontSize);
};

}  // namespace liftload
