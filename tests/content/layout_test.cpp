/*
 * Checks the user interface layouts as data and as drawn rectangles. The language test builds the
 * layouts into a bare scene and looks their text keys up in the parsed language tables. The screen
 * tests start the whole game at each listed size, open one panel at a time with all its children,
 * and compare screen rectangles in pixels. A last test checks that labels let touches through,
 * both those built with the game and one created afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/sound_panel_layout.h"
#include "content/stage_layout.h"
#include "content/stage_select_layout.h"
#include "content/title_layout.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "services/localize.h"
#include "services/ui_localize.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// Names of direct children of "Canvas"; Open puts the "Canvas/" in front, so a name here must
// match the built object exactly.
const std::vector<std::string> PANELS = {"TitleUI", "ConfigUI",     "InfoUI",  "StageSelectUI",
                                         "StageUI", "StageClearUI", "BreakUI", "SoundUI"};

TEST(LayoutTest, EveryTextKeyOfTheLayoutsIsInBothLanguages) {
  Scene scene;
  // Held in the build, so that no text looks itself up and the keys stay readable.
  scene.BeginBuild();
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  TitleLayout::Build(canvas);
  StageSelectLayout::Build(canvas);
  StageLayout::BuildLabels(canvas);
  StageLayout::BuildPanels(canvas);
  SoundPanelLayout::Build(canvas);
  // A set, because several labels may share a key and each key needs one lookup per language.
  std::set<std::string> keys;
  for (const UILocalize* text : scene.FindObjectsOfType<UILocalize>(true)) {
    keys.insert(text->key);
  }
  // Without this the loops below would pass with nothing to check.
  ASSERT_FALSE(keys.empty());
  for (const char* language : {"en", "ja"}) {
    std::optional<std::string> resource = Resources::LoadText(language);
    ASSERT_TRUE(resource.has_value()) << language;
    const auto table = Localize::ParseTable(*resource);
    for (const std::string& key : keys) {
      // EXPECT rather than ASSERT, so one run lists all the missing keys of both languages.
      EXPECT_TRUE(table.count(key)) << "\"" << key << "\" is missing from " << language;
    }
  }
  scene.EndBuild();
}

// Each panel opened on a screen of this shape, with every element it may show.
class LayoutScreenTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  // The test parameter becomes the size of the game's screen. One frame runs before a panel is
  // looked at.
  void SetUp() override {
    game_ = std::make_unique<GameTestScene>("en", GetParam());
    game_->Build();
    game_->Frame();
  }

  // Shows the panel with all of its children, also those that wait for a later screen.
  GameObject& Open(const std::string& name) {
    // Hands back the live panel. The tests switch it off again when done, so that the next panel
    // is looked at without it.
    GameObject& panel = game_->Element("Canvas/" + name);
    ShowAll(panel);
    game_->Frame();  // grids lay out their buttons in the frame they are shown
    return panel;
  }
  // Switches on the object first and then its children, down to the leaves. Activating the panel
  // alone would not be enough, since a child with its own flag off would stay hidden.
  static void ShowAll(GameObject& object) {
    object.SetActive(true);
    for (GameObject* child : object.children()) {
      ShowAll(*child);
    }
  }

  std::unique_ptr<GameTestScene> game_;
};

// Edges may pass the screen by half a pixel, which leaves room for rounding: on a screen 390 wide,
// a right edge at 390.4 passes and one at 391 fails.
TEST_P(LayoutScreenTest, EveryPanelStaysOnTheScreen) {
  const glm::vec2 screen = game_->engine().screenSize();
  for (const std::string& name : PANELS) {
    GameObject& panel = Open(name);
    for (const Graphic* graphic : panel.GetComponentsInChildren<Graphic>()) {
      const Rect rect = graphic->ScreenRect();
      const std::string where = graphic->gameObject().Path();
      EXPECT_GE(rect.x, -0.5f) << where;
      EXPECT_GE(rect.y, -0.5f) << where;
      EXPECT_LE(rect.x + rect.width, screen.x + 0.5f) << where;
      EXPECT_LE(rect.y + rect.height, screen.y + 0.5f) << where;
    }
    panel.SetActive(false);
  }
}

TEST_P(LayoutScreenTest, NoTwoControlsOfAPanelOverlap) {
  for (const std::string& name : PANELS) {
    GameObject& panel = Open(name);
    std::vector<const Selectable*> controls;
    for (const Selectable* control : panel.GetComponentsInChildren<Selectable>()) {
      controls.push_back(control);
    }
    // Starting b after a compares each pair once and no control with itself: four controls give
    // six pairs.
    for (size_t a = 0; a < controls.size(); ++a) {
      for (size_t b = a + 1; b < controls.size(); ++b) {
        const Rect r = RectTransform::Of(controls[a]->gameObject()).ScreenRect();
        const Rect s = RectTransform::Of(controls[b]->gameObject()).ScreenRect();
        // Two rectangles are apart if one ends before the other begins on either axis. Shared
        // edges count as apart: a control from x 0 to 100 and another starting at x 100 do not
        // overlap.
        const bool apart = r.x >= s.x + s.width || s.x >= r.x + r.width || r.y >= s.y + s.height ||
                           s.y >= r.y + r.height;
        EXPECT_TRUE(apart) << controls[a]->gameObject().Path() << " and "
                           << controls[b]->gameObject().Path();
      }
    }
    panel.SetActive(false);
  }
}

// The shapes run from a narrow 1080 x 2520 to a wide 1536 x 2048, with small screens such as 360 x
// 800 among them.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutScreenTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340),
                                           glm::ivec2(1080, 2520), glm::ivec2(390, 844),
                                           glm::ivec2(360, 800), glm::ivec2(1536, 2048),
                                           glm::ivec2(720, 1280)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                           // Googletest wants parameter names that are unique and made of letters,
                           // digits and underscores, hence "1080x1920"; listing a size twice would
                           // clash.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST(LayoutTest, LabelsNeverCatchATouch) {
  GameTestScene game;
  game.Build();
  for (const char* layer : {"Canvas/ElevatorLabels", "Canvas/Characters"}) {
    for (const Graphic* graphic : game.Element(layer).GetComponentsInChildren<Graphic>(true)) {
      EXPECT_FALSE(graphic->raycastTarget) << graphic->gameObject().Path();
    }
  }
  // Weight labels are also made one by one from this builder, so the walk over the built layers
  // above does not cover this one.
  GameObject& label = game.engine().scene().Instantiate(
      &StageLayout::BuildWeightLabel, &game.Element("Canvas/Characters"), glm::vec3(0.0f));
  EXPECT_FALSE(label.activeSelf()) << "hidden until its person has walked in";
  for (const Graphic* graphic : label.GetComponentsInChildren<Graphic>(true)) {
    EXPECT_FALSE(graphic->raycastTarget) << graphic->gameObject().Path();
  }
}

}  // namespace
}  // namespace liftload
