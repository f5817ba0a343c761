/*
 * Drives the help screen through the whole game scene on a headless device, by taps, keys and
 * direct calls, and checks what the player would see and hear. HelpTest builds the scene and waits
 * for the title; its helpers find objects by canvas path and read back page, scroll position,
 * animators, labels, sounds and analytics. Page 2 holds an animated example whose events rewrite
 * the elevator labels, so many tests advance time and compare those labels. Scene time moves only
 * when a test runs frames, so the checks after an advance describe a known moment of the clip.
 */
#include "screens/help_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/key_event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "screens/help_animation.h"
#include "screens/key_map.h"
#include "screens/stage_select_controller.h"
#include "screens/title_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

constexpr const char* HELP_UI = "Canvas/HelpUI";
constexpr const char* TITLE_HELP = "Canvas/TitleUI/Buttons/ButtonHelp";
constexpr const char* EXAMPLE = "Canvas/HelpUI/Scroll View/Content/Page2/Example";

class HelpTest : public ::testing::Test {
 protected:
  // The title has to be showing before a test can open help, so setup runs 1.2 seconds of frames
  // and then asserts it. A failed ASSERT here keeps the test body from running at all.
  void SetUp() override {
    game_.Build();
    game_.Advance(1.2f);
    ASSERT_TRUE(game_.built().titleController->isShown);
  }

  HelpController& Help() { return *game_.built().helpController; }
  HelpAnimation& Example() { return *game_.Element(EXAMPLE).GetComponent<HelpAnimation>(); }
  void Tap(const std::string& path) { game_.Tap(game_.Element(path)); }
  void TapHelp(const char* button) { Tap(std::string(HELP_UI) + "/" + button); }
  bool Shown(const std::string& path) { return game_.Element(path).activeInHierarchy(); }
  std::string Label(const char* path) {
    return game_.Element(std::string(EXAMPLE) + "/" + path).GetComponent<Text>()->text;
  }
  float Scroll() { return Help().scrollRect->horizontalNormalizedPosition(); }
  // One flag for each animator, where an empty reference counts as not enabled. Comparing the
  // result with a two-element vector therefore also checks that the screen has exactly two
  // animators.
  std::vector<bool> AnimatorsEnabled() {
    std::vector<bool> enabled;
    for (const Ref<Animator>& animator : Help().animators) {
      enabled.push_back(animator && animator->enabled());
    }
    return enabled;
  }
  glm::vec2 CharacterPosition() {
    return RectTransform::Of(game_.Element(std::string(EXAMPLE) + "/Character")).anchoredPosition();
  }
  size_t Count(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), item));
  }
  // Each analytics event is one line, so a line adds at most one to the count. The quotes in the
  // searched text stop a longer event name that merely contains this one from matching.
  size_t EventsNamed(const std::string& name) {
    size_t found = 0;
    for (const std::string& line : game_.AnalyticsLines()) {
      found += line.find("\"name\":\"" + name + "\"") != std::string::npos ? 1 : 0;
    }
    return found;
  }
  // Opens help from the title, with the sounds heard so far forgotten.
  void OpenFromTitle() {
    // Clearing first means that a later sound check covers the opening tap and what follows, not
    // the title's own sounds.
    game_.ClearSounds();
    Tap(TITLE_HELP);
  }
  // The key is only queued by the device; the frame that follows lets the game act on it, so
  // callers can check the result at once.
  void Key(Key key) {
    game_.device().InjectKey({key, false});
    game_.Frame();
  }

  GameTestScene game_;
};

TEST_F(HelpTest, OpeningShowsTheFirstPageWithTheExampleStopped) {
  ASSERT_TRUE(Shown(TITLE_HELP));
  OpenFromTitle();
  EXPECT_TRUE(Shown(HELP_UI));
  EXPECT_FALSE(Shown("Canvas/TitleUI"));
  EXPECT_EQ(Help().page, 1);
  EXPECT_FLOAT_EQ(Scroll(), 0.0f);
  EXPECT_FALSE(Shown("Canvas/HelpUI/ButtonLeft"));
  EXPECT_TRUE(Shown("Canvas/HelpUI/ButtonRight"));
  EXPECT_EQ(AnimatorsEnabled(), std::vector<bool>({false, false}));
  EXPECT_EQ(Count(game_.Effects(), "pageSE"), 1u);
  EXPECT_EQ(EventsNamed("LookHelp"), 1u);
}

TEST_F(HelpTest, RightButtonTurnsToTheExampleAndPlaysIt) {
  OpenFromTitle();
  game_.ClearSounds();
  TapHelp("ButtonRight");
  EXPECT_EQ(Help().page, 2);
  EXPECT_FLOAT_EQ(Scroll(), 1.0f);
  EXPECT_TRUE(Shown("Canvas/HelpUI/ButtonLeft"));
  EXPECT_FALSE(Shown("Canvas/HelpUI/ButtonRight"));
  EXPECT_EQ(AnimatorsEnabled(), std::vector<bool>({true, true}));
  EXPECT_EQ(game_.Effects(), std::vector<std::string>({"pageSE"}));
}

// The button for a move past the end is hidden, so the page handler is called directly with the
// step that a button would pass.
TEST_F(HelpTest, MovesPastEitherEndStayWithoutSoundOrScrolling) {
  OpenFromTitle();
  game_.ClearSounds();
  Help().OnClickPageButton(-1);
  EXPECT_EQ(Help().page, 1);
  EXPECT_FLOAT_EQ(Scroll(), 0.0f);
  EXPECT_EQ(AnimatorsEnabled(), std::vector<bool>({false, false}));

  TapHelp("ButtonRight");
  game_.Advance(2.0f);
  // No frame runs between this reading and the last check, so the clip time must be exactly equal.
  // A handler that restarted the example for a refused move would set it back from about 2
  // seconds.
  const double played = Help().animators[0]->StateTime();
  game_.ClearSounds();
  Help().OnClickPageButton(+1);
  EXPECT_EQ(Help().page, 2);
  EXPECT_FLOAT_EQ(Scroll(), 1.0f);
  EXPECT_TRUE(game_.Effects().empty());
  EXPECT_TRUE(Shown("Canvas/HelpUI/ButtonLeft"));
  EXPECT_FALSE(Shown("Canvas/HelpUI/ButtonRight"));
  EXPECT_EQ(AnimatorsEnabled(), std::vector<bool>({true, true}));
  // The example plays on rather than starting again.
  EXPECT_DOUBLE_EQ(Help().animators[0]->StateTime(), played);
}

struct LabelCase {
  bool isPound;
  int load;  // kilograms of room left, as an event passes it
  const char* label;
};

// HelpTest already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class HelpLabelTest : public HelpTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(HelpLabelTest, AnEventLabelsTheElevatorInThePlayersUnit) {
  const LabelCase& c = GetParam();
  // The unit is set before help opens, as the record is where the screen finds the player's
  // choice.
  game_.record().isPound = c.isPound;
  OpenFromTitle();
  TapHelp("ButtonRight");
  // Calls the clip's event handlers directly, with no frame before the labels are read, so the
  // running clip cannot write over them.
  Example().ChangeTextElevator1HUD(c.load);
  Example().ChangeTextElevator2HUD(c.load);
  EXPECT_EQ(Label("Elevator1HUD/Text"), c.label);
  EXPECT_EQ(Label("Elevator2HUD/Text"), c.label);
}

// Pounds are kilograms times 2.5 with the fraction cut off toward zero: 15 gives 37.5 and shows
// 37, and -15 shows -37, where rounding down would show -38. The negative case keeps an overloaded
// elevator's label covered.
INSTANTIATE_TEST_SUITE_P(
    Units, HelpLabelTest,
    ::testing::Values(LabelCase{true, 60, "150 / 250lbs"}, LabelCase{true, 15, "37 / 250lbs"},
                      LabelCase{true, 100, "250 / 250lbs"}, LabelCase{true, -15, "-37 / 250lbs"},
                      LabelCase{false, 60, "60 / 100kg"}, LabelCase{false, 0, "0 / 100kg"}));

// Opens help once in each unit within the same run, so labels kept from the first opening would
// fail the second half. The figure's 40 kg becomes 100 and the 100 kg limit becomes 250.
TEST_F(HelpTest, TheExampleTakesTheUnitChosenInTheSettings) {
  OpenFromTitle();
  TapHelp("ButtonRight");
  EXPECT_EQ(Label("Character/Body/TextCharHUD"), "40");
  EXPECT_EQ(Label("Elevator1HUD/Text"), "100 / 100kg");
  TapHelp("ButtonOK");

  Tap("Canvas/TitleUI/Buttons/ButtonConfig");
  Tap("Canvas/ConfigUI/ToggleLB");
  Tap("Canvas/ConfigUI/ButtonOK");
  ASSERT_TRUE(game_.record().isPound);
  OpenFromTitle();
  TapHelp("ButtonRight");
  EXPECT_EQ(Label("Character/Body/TextCharHUD"), "100");
  EXPECT_EQ(Label("Elevator1HUD/Text"), "250 / 250lbs");
  EXPECT_EQ(Label("Elevator2HUD/Text"), "250 / 250lbs");
}

// Samples the clip at about 1, 2, 3, 4 and 6 seconds after page 2 opens. The figure weighs 40, so
// the elevator it rides shows 100 - 40 = 60 left, while the other stays at 100.
TEST_F(HelpTest, TheClipsChangeTheLabelsWhilePageTwoShowsAndLeavingPutsThemBack) {
  OpenFromTitle();
  const glm::vec2 home = CharacterPosition();
  game_.Advance(3.0f);  // page 1: nothing moves
  EXPECT_EQ(CharacterPosition(), home);
  EXPECT_EQ(Label("Elevator1HUD/Text"), "100 / 100kg");

  TapHelp("ButtonRight");
  game_.Advance(1.0f);
  EXPECT_EQ(Label("Elevator1HUD/Text"), "100 / 100kg");  // still walking to the first one
  EXPECT_NE(CharacterPosition(), home);
  game_.Advance(1.0f);
  EXPECT_EQ(Label("Elevator1HUD/Text"), "60 / 100kg");  // riding it
  EXPECT_EQ(Label("Elevator2HUD/Text"), "100 / 100kg");
  game_.Advance(1.0f);
  EXPECT_EQ(Label("Elevator1HUD/Text"), "60 / 100kg");  // walking out, still in the cab
  game_.Advance(1.0f);
  EXPECT_EQ(Label("Elevator1HUD/Text"), "100 / 100kg");  // out again
  game_.Advance(2.0f);
  EXPECT_EQ(Label("Elevator2HUD/Text"), "60 / 100kg");  // riding the second one

  TapHelp("ButtonLeft");
  EXPECT_EQ(Label("Elevator1HUD/Text"), "100 / 100kg");
  EXPECT_EQ(Label("Elevator2HUD/Text"), "100 / 100kg");
  EXPECT_EQ(AnimatorsEnabled(), std::vector<bool>({false, false}));
  // Labels and animators are already reset when the tap returns, but the figure's position is
  // checked only after one more frame.
  game_.Frame();
  EXPECT_EQ(CharacterPosition(), home);

  // Back on page 2 the example starts from its beginning.
  TapHelp("ButtonRight");
  // The first showing stopped with elevator 2 at 60. A clip that resumed from there would still
  // show 60, so 100 here proves a restart.
  game_.Advance(1.0f);
  EXPECT_EQ(Label("Elevator2HUD/Text"), "100 / 100kg");
  EXPECT_EQ(Label("Elevator1HUD/Text"), "100 / 100kg");
  game_.Advance(1.0f);
  EXPECT_EQ(Label("Elevator1HUD/Text"), "60 / 100kg");
}

TEST_F(HelpTest, OkStopsTheExampleAndBringsTheOpeningScreenBack) {
  OpenFromTitle();
  TapHelp("ButtonRight");
  game_.Advance(2.0f);
  game_.ClearSounds();
  TapHelp("ButtonOK");
  EXPECT_FALSE(Shown(HELP_UI));
  EXPECT_TRUE(Shown("Canvas/TitleUI"));
  EXPECT_EQ(game_.Effects(), std::vector<std::string>({"buttonSE"}));
  EXPECT_EQ(AnimatorsEnabled(), std::vector<bool>({false, false}));
  EXPECT_EQ(Label("Elevator1HUD/Text"), "100 / 100kg");
  EXPECT_EQ(Help().page, 2);  // kept until the next opening

  OpenFromTitle();
  EXPECT_EQ(Help().page, 1);
  EXPECT_FLOAT_EQ(Scroll(), 0.0f);
}

// Closing help must return to the screen that opened it, so the title has to stay hidden here.
TEST_F(HelpTest, TheStageSelectScreenOpensHelpOverItself) {
  Tap("Canvas/TitleUI/Buttons/ButtonStart");
  game_.Advance(0.5f);
  ASSERT_TRUE(Shown("Canvas/StageSelectUI/ButtonHelp"));
  Tap("Canvas/StageSelectUI/ButtonHelp");
  EXPECT_TRUE(Shown(HELP_UI));
  EXPECT_FALSE(Shown("Canvas/StageSelectUI"));
  TapHelp("ButtonOK");
  EXPECT_TRUE(Shown("Canvas/StageSelectUI"));
  EXPECT_FALSE(Shown("Canvas/TitleUI"));
}

TEST_F(HelpTest, EscapeClosesThePanelRatherThanAskingToQuit) {
  OpenFromTitle();
  TapHelp("ButtonRight");
  Key(Key::Escape);
  EXPECT_FALSE(Shown(HELP_UI));
  EXPECT_TRUE(Shown("Canvas/TitleUI"));
  EXPECT_FALSE(Shown("Canvas/QuitUI"));
  EXPECT_EQ(AnimatorsEnabled(), std::vector<bool>({false, false}));
}

TEST_F(HelpTest, ArrowKeysTurnThePages) {
  OpenFromTitle();
  game_.Frame();
  Key(Key::Right);
  EXPECT_EQ(Help().page, 2);
  EXPECT_EQ(AnimatorsEnabled(), std::vector<bool>({true, true}));
  Key(Key::Right);
  EXPECT_EQ(Help().page, 2);
  Key(Key::Left);
  EXPECT_EQ(Help().page, 1);
  EXPECT_EQ(AnimatorsEnabled(), std::vector<bool>({false, false}));
}

// The page number and the buttons follow the pages only if the buttons alone turn them.
TEST_F(HelpTest, DraggingOverThePagesDoesNotScrollThem) {
  OpenFromTitle();
  const Rect view = RectTransform::Of(game_.Element("Canvas/HelpUI/Scroll View")).ScreenRect();
  // The drag starts 0.3 widths right of the centre and ends 0.3 left of it, inside the view
  // throughout. On a view 1000 wide that is ten moves of 60, a frame each.
  const glm::vec2 from = view.center() + glm::vec2(view.width * 0.3f, 0.0f);
  game_.device().InjectPointer({PointerEvent::Type::Down, from});
  game_.Frame();
  for (int step = 1; step <= 10; ++step) {
    const float t = static_cast<float>(step) / 10.0f;
    game_.device().InjectPointer(
        {PointerEvent::Type::Move, from - glm::vec2(view.width * 0.6f * t, 0.0f)});
    game_.Frame();
  }
  game_.device().InjectPointer({PointerEvent::Type::Up, from - glm::vec2(view.width * 0.6f, 0)});
  game_.Frame();
  EXPECT_FLOAT_EQ(Scroll(), 0.0f);
  EXPECT_EQ(Help().page, 1);
}

TEST_F(HelpTest, TheFirstPageListsEveryKeyOfTheKeyMap) {
  const std::string keys =
      game_.Element("Canvas/HelpUI/Scroll View/Content/Page1/TextKeys").GetComponent<Text>()->text;
  for (const std::string& line : KeyMap::HelpLines()) {
    // Looks for each line anywhere in the text, so order and extra wording are free; the streamed
    // line names the missing key.
    EXPECT_NE(keys.find(line), std::string::npos) << line;
  }
}

TEST_F(HelpTest, ALabelShowsTheRoomAgainOnlyOnceTheFigureIsOutOfTheCab) {
  OpenFromTitle();
  TapHelp("ButtonRight");
  game_.Advance(2.5f);  // riding the first elevator
  const Rect shaft =
      RectTransform::Of(game_.Element(std::string(EXAMPLE) + "/Elevator1")).ScreenRect();
  int framesOut = 0;
  for (int frame = 0; frame < 90; ++frame) {
    game_.Frame();
    const Rect figure =
        RectTransform::Of(game_.Element(std::string(EXAMPLE) + "/Character")).ScreenRect();
    const bool inCab = figure.Intersect(shaft).width > 0.0f;
    // Only a full label during an overlap is an error; a label that changes back some frames after
    // the figure has left is accepted.
    const bool full = Label("Elevator1HUD/Text") == "100 / 100kg";
    EXPECT_FALSE(inCab && full) << "frame " << frame
                                << ": the label is full while the figure rides";
    framesOut += full ? 1 : 0;
  }
  // Without this check, a label stuck at 60 would pass every turn of the loop.
  EXPECT_GT(framesOut, 0) << "the label never showed the room again";
}

}  // namespace
}  // namespace liftload
