/*
 * Checks the components that replace an element's layout text or picture with the one for the
 * device language and then remove themselves. The language has to be chosen before the element is
 * built, because an active element is already localised when its helper returns. A hidden element
 * keeps its layout text until it is first shown.
 */
#include "services/ui_localize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/locale.h"
#include "platform/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/localize.h"
#include "services/ui_localize_image.h"

namespace liftload {
namespace {

// A scene of layout elements, with the device language chosen per test.
class UILocalizeTest : public ::testing::Test {
 protected:
  void TearDown() override { UseLanguage(""); }

  static void UseLanguage(const std::string& language) {
    Locale::SetLanguageOverride(language);
    Localize::Reset();
  }

  GameObject& TextElement(const std::string& key, bool active = true) {
    scene_.BeginBuild();
    GameObject& element = scene_.CreateObject("Label");
    element.SetActive(active);
    // Added before the Text on purpose or not, the order must not matter: the component may look
    // for the Text only after the build has ended.
    element.AddComponent<UILocalize>(key);
    element.AddComponent<Text>().text = "layout text";
    scene_.EndBuild();
    return element;
  }

  GameObject& ImageElement() {
    scene_.BeginBuild();
    GameObject& element = scene_.CreateObject("Logo");
    element.AddComponent<Image>().sprite = "layout";
    element.AddComponent<UILocalizeImage>("logo_en", "logo_jp");
    scene_.EndBuild();
    return element;
  }

  Scene scene_;
};

TEST_F(UILocalizeTest, ShowsTheTextOfItsKeyAndLeaves) {
  UseLanguage("en");
  GameObject& element = TextElement("START");
  EXPECT_EQ(element.GetComponent<Text>()->text, "START");
  // The component is gone after its work, so nothing is left that could overwrite the text later.
  EXPECT_EQ(element.GetComponent<UILocalize>(), nullptr);
}

TEST_F(UILocalizeTest, JapaneseDeviceShowsJapanese) {
  UseLanguage("ja");
  EXPECT_EQ(TextElement("START").GetComponent<Text>()->text, "スタート");
}

TEST_F(UILocalizeTest, MissingKeyShowsNothing) {
  UseLanguage("en");
  // An unknown key clears the label; neither the key nor the layout text may remain visible.
  EXPECT_EQ(TextElement("NO_SUCH_KEY").GetComponent<Text>()->text, "");
}

TEST_F(UILocalizeTest, HiddenElementIsLocalizedWhenFirstShownAndOnlyThen) {
  UseLanguage("en");
  GameObject& element = TextElement("SETTINGS", false);
  // The build has ended, but the element is inactive, so nothing has been replaced yet.
  EXPECT_EQ(element.GetComponent<Text>()->text, "layout text");
  element.SetActive(true);
  Text& label = *element.GetComponent<Text>();
  EXPECT_EQ(label.text, "Settings");
  // Stands for a text set by the game: hiding and showing the element again must not bring the
  // localised text back.
  label.text = "changed later";
  element.SetActive(false);
  element.SetActive(true);
  EXPECT_EQ(label.text, "changed later");
}

TEST_F(UILocalizeTest, ElementWithoutTextIsLeftAlone) {
  scene_.BeginBuild();
  GameObject& element = scene_.CreateObject("Empty");
  element.AddComponent<UILocalize>("START");
  scene_.EndBuild();
  // With no Text to fill, the component must still finish without harm and remove itself.
  EXPECT_EQ(element.GetComponent<UILocalize>(), nullptr);
}

TEST_F(UILocalizeTest, ImageShowsThePictureOfTheLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"ja", "logo_jp"}, {"en", "logo_en"}, {"de", "logo_en"}};
  // Each round adds a new element to the same scene, since the earlier one has already lost its
  // component. German gets the English picture.
  for (const auto& [language, picture] : cases) {
    UseLanguage(language);
    GameObject& element = ImageElement();
    EXPECT_EQ(element.GetComponent<Image>()->sprite, picture) << language;
    EXPECT_EQ(element.GetComponent<UILocalizeImage>(), nullptr);
  }
}

}  // namespace
}  // namespace liftload
