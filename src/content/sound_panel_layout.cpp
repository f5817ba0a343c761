/*
 * Lays out the sound settings panel with its two switches and a closing button. Build returns
 * references to the root, the buttons and the switch captions. No click is bound here, so whoever
 * receives the Built has to do that.
 */
#include "content/sound_panel_layout.h"

#include "content/ui_style.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace liftload {

namespace {

constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 SWITCH_SIZE{760.0f, 150.0f};

// The caption of a switch: set by the sound manager, never looked up by key.
Text& CaptionOf(Button& button) {
  // Neither lookup is checked, so the button must have a child called Text that carries a Text
  // component.
  return *button.gameObject().Find("Text")->GetComponent<Text>();
}

}  // namespace

SoundPanelLayout::Built SoundPanelLayout::Build(GameObject& canvas) {
  Built built;
  GameObject& soundUI = UiStyle::Panel(canvas, "SoundUI", UiStyle::CLEAR);
  built.soundUI = soundUI;
  UiStyle::Shade(soundUI);
  UiStyle::Card(soundUI, "Card", CENTER, {920.0f, 860.0f}, {0.0f, 0.0f});
  Text& title = UiStyle::Label(soundUI, "TextTitle", CENTER, {840.0f, 120.0f}, {0.0f, 310.0f},
                               UiStyle::FONT_HEADING, UiStyle::INK, "SOUND");
  title.bold = true;

  // Both switches start with an empty key, which leaves their captions to be written through the
  // references returned below.
  Button& music =
      UiStyle::SecondaryButton(soundUI, "ButtonMusic", "", CENTER, SWITCH_SIZE, {0.0f, 130.0f});
  Button& effect =
      UiStyle::SecondaryButton(soundUI, "ButtonEffect", "", CENTER, SWITCH_SIZE, {0.0f, -50.0f});
  // Gives both switches the same face colour, setting them apart from the OK button.
  for (Button* button : {&music, &effect}) {
    if (Image* face = button->gameObject().GetComponent<Image>()) {
      face->color = UiStyle::SKY;
    }
  }
  built.buttonMusic = music;
  built.textMusic = CaptionOf(music);
  built.buttonEffect = effect;
  built.textEffect = CaptionOf(effect);
  built.buttonOK = UiStyle::PrimaryButton(soundUI, "ButtonOK", "OK", CENTER, UiStyle::BUTTON_MEDIUM,
                                          {0.0f, -270.0f});
  return built;
}

}  // namespace liftload
