#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "collection/character_list_controller.h"
#include "content/game_scene.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "screens/safe_area_camera.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

constexpr glm::ivec2 REFERENCE{1080, 1920};

// Phones taller than the 9:16 the layout is made for, in pixels and in points.
struct Phone {
  const char* name;
  glm::ivec2 screen;
};
const Phone PHONES[] = {
    {"nine_by_19_5", {1080, 2340}},     {"nine_by_21", {1080, 2520}},
    {"points_390x844", {390, 844}},     {"points_360x800", {360, 800}},
    {"pixels_1170x2532", {1170, 2532}},
};

// The bars of each screen: what sits at its top edge (under the banner) and at its foot. A
// screen laid out as a card in the middle (stage select, the panels) has none to check.
struct Bars {
  const char* panel;
  const char* top;     // nullptr: none
  const char* bottom;  // nullptr: none
};
const Bars BARS[] = {
    {"TitleUI", "Buttons/ButtonHelp", "Buttons/ButtonCollection"},
    {"StageSelectUI", "ButtonSound", nullptr},
    {"StageUI", "Buttons/ButtonPause", "Coins"},
    {"StageClearUI", nullptr, "ButtonShare"},
    {"CharacterListUI", "TextTitle", "ButtonTitle"},
};

// A screen rectangle in canvas units, the game's 1080-wide measure.
Rect InCanvasUnits(const Rect& rect, glm::vec2 screen) {
  const float scale = Canvas::ScaleFactorFor(screen);
  return {rect.x / scale, rect.y / scale, rect.width / scale, rect.height / scale};
}

// How far the bars of a screen keep from its top and bottom edges, in canvas units.
struct Margins {
  float top = 0.0f;
  float bottom = 0.0f;
  float widthShare = 0.0f;  // of the screen's width, top and bottom bar together
};

Margins MarginsOf(GameTestScene& game, const Bars& bars) {
  GameObject& panel = game.Element(std::string("Canvas/") + bars.panel);
  panel.SetActive(true);
  game.Frame();
  const glm::vec2 screen = game.engine().screenSize();
  const float height = screen.y / Canvas::ScaleFactorFor(screen);
  auto rectOf = [&](const char* path) {
    return InCanvasUnits(RectTransform::Of(*panel.Find(path)).ScreenRect(), screen);
  };
  const float width = screen.x / Canvas::ScaleFactorFor(screen);
  Margins margins;
  if (bars.top != nullptr) {
    const Rect top = rectOf(bars.top);
    margins.top = top.y;
    margins.widthShare += top.width / width;
  }
  if (bars.bottom != nullptr) {
    const Rect bottom = rectOf(bars.bottom);
    margins.bottom = height - (bottom.y + bottom.height);
    margins.widthShare += bottom.width / width;
  }
  panel.SetActive(false);
  return margins;
}

// What a stage shows, measured on one screen: elevators' and people's places as shares of the
// screen's width, and the load labels' widths in canvas units.
struct StageView {
  std::vector<float> elevatorShares;
  std::vector<float> labelWidths;
  std::vector<float> personShares;
};

// One game at a time: the engine of the game last made is the one every screen size reads.
class TallScreenTest : public ::testing::TestWithParam<Phone> {
 protected:
  // insets: a phone's notch and bars, canvas units left, top, right, bottom.
  static std::unique_ptr<GameTestScene> Game(glm::ivec2 screen, glm::vec4 insets = {}) {
    auto game = std::make_unique<GameTestScene>("en", screen);
    game->Build(GameSceneOptions{},
                [insets](GameTestScene& built) { built.device().SimulateInsets(insets); });
    game->Frame();
    return game;
  }

  static std::vector<Margins> BarMargins(glm::ivec2 screen, glm::vec4 insets) {
    std::unique_ptr<GameTestScene> game = Game(screen, insets);
    std::vector<Margins> margins;
    for (const Bars& bars : BARS) {
      margins.push_back(MarginsOf(*game, bars));
    }
    return margins;
  }

  static StageView ViewOf(GameTestScene& game) {
    const glm::vec2 screen = game.engine().screenSize();
    StageView view;
    for (int i = 0; i < StageController::ELEVATOR_COUNT; ++i) {
      view.elevatorShares.push_back(game.ElevatorDropPoint(i).x / screen.x);
      view.labelWidths.push_back(InCanvasUnits(game.elevator(i).hud->ScreenRect(), screen).width);
    }
    for (const Character* person : game.Characters()) {
      view.personShares.push_back(game.CharacterPoint(*person).x / screen.x);
    }
    return view;
  }
};

void ExpectNearAll(const std::vector<float>& actual, const std::vector<float>& expected,
                   float tolerance, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " " << i;
  }
}

// The screens' top and bottom bars reach a tall phone's edges, within its safe area: each keeps
// exactly the room it keeps at 9:16 from its edge (the top's under the banner and the notch)
// and its share of the width, however tall the screen.
TEST_P(TallScreenTest, TheBarsKeepToTheScreensEdges) {
  // Without insets, and with a notch of 47 and a home bar of 34 points on a 390-point phone.
  for (const glm::vec4 insets : {glm::vec4(0.0f), glm::vec4(0.0f, 130.0f, 0.0f, 94.0f)}) {
    const std::vector<Margins> framed = BarMargins(REFERENCE, insets);
    const std::vector<Margins> tall = BarMargins(GetParam().screen, insets);
    for (size_t i = 0; i < std::size(BARS); ++i) {
      const std::string what = std::string(BARS[i].panel) + (insets.y > 0 ? " (notch)" : "");
      EXPECT_NEAR(tall[i].top, framed[i].top, 0.5f) << what;
      EXPECT_NEAR(tall[i].bottom, framed[i].bottom, 0.5f) << what;
      EXPECT_NEAR(tall[i].widthShare, framed[i].widthShare, 1e-4f)
          << what << ": the bars take the same share of the width";
    }
  }
}

// The building keeps its width on the screen: six elevators and their people stand where they
// stand at 9:16 across the screen, between the stage's top bar and its coins at the foot.
TEST_P(TallScreenTest, TheStageKeepsItsWidthAndStaysBetweenTheBars) {
  StageView framed;
  {
    std::unique_ptr<GameTestScene> reference = Game(REFERENCE);
    reference->StartStageNow(15);
    framed = ViewOf(*reference);
  }
  std::unique_ptr<GameTestScene> phone = Game(GetParam().screen);
  phone->StartStageNow(15);
  const StageView tall = ViewOf(*phone);
  ExpectNearAll(tall.elevatorShares, framed.elevatorShares, 1e-4f, "elevator");
  ExpectNearAll(tall.labelWidths, framed.labelWidths, 0.5f, "load label width");
  ExpectNearAll(tall.personShares, framed.personShares, 1e-4f, "person");

  const Rect pause =
      RectTransform::Of(phone->Element("Canvas/StageUI/Buttons/ButtonPause")).ScreenRect();
  const Rect coins = RectTransform::Of(phone->Element("Canvas/StageUI/Coins")).ScreenRect();
  for (int i = 0; i < StageController::ELEVATOR_COUNT; ++i) {
    EXPECT_GE(phone->elevator(i).hud->ScreenRect().y, pause.y + pause.height) << "elevator " << i;
  }
  for (const Character* person : phone->Characters()) {
    EXPECT_LE(phone->CharacterPoint(*person).y, coins.y);
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, TallScreenTest, ::testing::ValuesIn(PHONES),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                           return std::string(info.param.name);
                         });

// With a phone's notch the shelf's picture moves down with the collection's buttons, as the
// building's does with the stage's: at 9:16 and on tall phones.
TEST(TallScreen, TheShelfFollowsTheSafeAreaAsTheBuildingDoes) {
  for (glm::ivec2 screen : {REFERENCE, glm::ivec2(1080, 2340), glm::ivec2(390, 844)}) {
    GameTestScene game("en", screen);
    // A notch of 300 and a bar of 100 canvas units: more than a tall phone's room above.
    game.Build(GameSceneOptions{}, [](GameTestScene& built) {
      built.device().SimulateInsets({0.0f, 300.0f, 0.0f, 100.0f});
    });
    game.Frame();
    Camera& main = *Camera::main();
    EXPECT_GT(main.topInset, 0.0f) << screen.x << "x" << screen.y;
    CharacterListController& list = *game.built().characterListController;
    list.ShowCharacterList(game.Element("Canvas/TitleUI"));
    game.Frame();
    game.Frame();
    const Camera& shelf = *list.shelfCamera;
    ASSERT_TRUE(shelf.isActiveAndEnabled());
    EXPECT_FLOAT_EQ(shelf.topInset, main.topInset) << screen.x << "x" << screen.y;
  }
}

}  // namespace
}  // namespace liftload
