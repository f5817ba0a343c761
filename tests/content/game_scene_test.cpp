/*
 * Builds the whole game scene in a test harness and plays it, checking the wiring of controllers,
 * the framing on several screen shapes, stage flow, dragging and tapping, and label texts. Tests
 * act through the controllers' click handlers, through script lines run by a ScriptRunner, or
 * through raw pointer events, then let game time pass and read the scene, the record, the sounds
 * or the analytics lines. Build must come before anything is looked up or clicked. The stage
 * fixtures open stage 1 first, and the elevator indices in scripts match those of the built scene.
 */
#include "content/game_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/hint_script_steps.h"
#include "app/script_runner.h"
#include "app/stage_script_steps.h"
#include "demo/demo_controller.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/physics_raycaster.h"
#include "platform/prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "screens/stage_select_controller.h"
#include "screens/title_controller.h"
#include "services/audio_manager.h"
#include "stage/character.h"
#include "stage/character_generator.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// Runs script lines against the scene through the automation steps of a stage.
int RunScript(GameTestScene& game, const std::string& script, std::string& output) {
  // Each call gets a fresh runner, so nothing carries over between scripts except the state of the
  // game itself.
  ScriptRunner runner(game.engine(), game.device());
  // The stage steps have to be registered before the text runs, or the runner would not know them.
  StageScriptSteps::Register(runner);
  std::ostringstream out;
  runner.SetOutput(out);
  const int code = runner.RunText(script);
  // Filled in whether or not the script succeeded, so callers can print it when the exit code is
  // wrong.
  output = out.str();
  return code;
}

// Takes the first name of each line and keeps order and repeats, which the check of the event
// sequence needs. Lines without a name made purely of letters are skipped.
std::vector<std::string> EventNames(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  const std::regex name("\"name\":\"([A-Za-z]+)\"");
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_search(line, match, name)) {
      names.push_back(match[1]);
    }
  }
  return names;
}

// Edges count as inside: a rectangle exactly as wide as the screen and starting at 0 passes.
bool Inside(const Rect& rect, glm::vec2 screen) {
  return rect.x >= 0.0f && rect.y >= 0.0f && rect.x + rect.width <= screen.x &&
         rect.y + rect.height <= screen.y;
}

TEST(GameSceneTest, ControllersFindEverythingTheirScreensHold) {
  GameTestScene game;
  GameScene::Built& built = game.Build();
  const StageController& stage = *built.stageController;
  EXPECT_TRUE(stage.textStage);
  EXPECT_TRUE(stage.textStageClear);
  EXPECT_TRUE(stage.coins);
  EXPECT_TRUE(stage.eventSystem);
  EXPECT_TRUE(stage.characterGenerator);
  EXPECT_TRUE(stage.demoController);
  // Asserted, not just expected, because the next lines search inside the panel and would
  // dereference null.
  ASSERT_TRUE(stage.stageClearUI);
  EXPECT_NE(stage.stageClearUI->Find("ButtonNextStage/Text"), nullptr);
  EXPECT_NE(stage.stageClearUI->Find("Coins/Text"), nullptr);
  ASSERT_TRUE(stage.breakUI);
  EXPECT_NE(stage.breakUI->Find("TextClear"), nullptr);
  EXPECT_NE(stage.breakUI->Find("TextEnjoy"), nullptr);

  const TitleController& title = *built.titleController;
  EXPECT_TRUE(title.titleButtons);
  EXPECT_TRUE(title.toggleKG);
  EXPECT_TRUE(title.toggleLB);

  const StageSelectController& stageSelect = *built.stageSelectController;
  EXPECT_EQ(stageSelect.stageController, built.stageController);
  EXPECT_TRUE(stageSelect.leftButton);
  EXPECT_TRUE(stageSelect.rightButton);

  const CharacterGenerator& generator = *stage.characterGenerator;
  EXPECT_TRUE(generator.rootOfCharacterHUDs);
  for (int weightClass = 0; weightClass < CharacterGenerator::WEIGHT_CLASSES; ++weightClass) {
    // The same minimum of four models per class that the character model tests demand of the
    // catalogue.
    EXPECT_GE(generator.ModelList(weightClass).size(), 4u) << "class " << weightClass;
  }
  EXPECT_TRUE(built.audioManager->textMusic);
  EXPECT_TRUE(built.audioManager->textEffect);
}

TEST(GameSceneTest, SceneObjectsCarryTheTagsAndLayersTheGameLooksFor) {
  GameTestScene game;
  GameScene::Built& built = game.Build();
  Scene& scene = game.engine().scene();
  GameObject* controller = scene.FindWithTag("GameController");
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->GetComponent<StageController>(), nullptr);
  EXPECT_NE(controller->GetComponent<CharacterGenerator>(), nullptr);
  EXPECT_NE(controller->GetComponent<DemoController>(), nullptr);
  EXPECT_EQ(Camera::main(), built.mainCamera.get());
  EXPECT_NE(built.mainCamera->GetComponent<PhysicsRaycaster>(), nullptr);
  ASSERT_NE(scene.FindWithTag("UICamera"), nullptr);
  EXPECT_EQ(scene.FindWithTag("UICamera")->GetComponent<Camera>(), built.uiCamera.get());
  GameObject* floor = scene.Find("Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->layer, Layers::Floor);
  EXPECT_NE(floor->GetComponent<BoxCollider>(), nullptr);

  for (int j = 0; j < GameScene::ELEVATOR_COUNT; ++j) {
    const Elevator& elevator = *built.elevators[static_cast<size_t>(j)];
    // Compared by address and index: elevator j of the stage controller must be the very object at
    // place j of the built scene, as tests use one index for both.
    EXPECT_EQ(built.stageController->elevators[static_cast<size_t>(j)].get(), &elevator);
    const GameObject& object = elevator.gameObject();
    EXPECT_EQ(object.tag, "Elevator");
    EXPECT_EQ(object.layer, Layers::Elevator);
    EXPECT_NE(object.GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(object.GetChild(0)->GetComponentInChildren<MeshRenderer>(true), nullptr);
    // Stops here if the label is missing, since the next line goes through it.
    ASSERT_TRUE(elevator.hud);
    EXPECT_NE(elevator.hud->gameObject().Find("Text"), nullptr);
    EXPECT_FALSE(object.activeSelf()) << "elevators wait for a stage";
  }
}

TEST(GameSceneTest, OnlyTheTitleComesUpAtStart) {
  GameTestScene game;
  game.Build();
  game.Advance(0.1f);
  for (const char* panel :
       {"StageSelectUI", "ConfigUI", "InfoUI", "SoundUI", "StageUI", "StageClearUI", "BreakUI"}) {
    // Reads each panel's own flag, so a panel must itself be switched off and not merely sit under
    // a hidden parent.
    EXPECT_FALSE(game.Element(std::string("Canvas/") + panel).activeSelf()) << panel;
  }
  EXPECT_TRUE(game.Element("Canvas/TitleUI").activeSelf());
}

// The stage in view on portrait screens of several shapes.
class GameSceneFramingTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(GameSceneFramingTest, TheFullestStageIsInViewAndWithinReach) {
  GameTestScene game("en", GetParam());
  GameScene::Built& built = game.Build();
  game.Advance(0.1f);
  // Calls the handlers directly, without a pointer, so opening the stage does not depend on where
  // the buttons land on this screen shape.
  built.titleController->OnClickStart();
  built.stageSelectController->OnClickStageButton(100);  // 24 people, 6 elevators
  // People walk in after the stage opens; the checks below need them arrived, which the enabled
  // flag shows.
  game.Advance(2.5f);
  const StageController& stage = *built.stageController;
  ASSERT_TRUE(stage.characters.has_value());
  const glm::vec2 screen = game.engine().screenSize();
  const Camera& camera = *built.mainCamera;
  for (const Ref<Character>& character : *stage.characters) {
    ASSERT_TRUE(character);
    EXPECT_TRUE(character->enabled()) << "arrived";
    // The point is optional: an empty result means the person cannot be touched on this screen.
    EXPECT_TRUE(StageScriptSteps::CharacterTouchPoint(game.engine(), *character).has_value())
        << "character at x " << character->orgPos.x << " z " << character->orgPos.z;
    EXPECT_TRUE(Inside(character->hud->ScreenRect(), screen));
  }
  // The entrances lie below the rows, at the foot of the screen (the side ones may sit just
  // past its edges on narrow screens, and all of them past its foot by as much as the picture
  // moved down for the banner on screens wider than 9:16: people walk in from there).
  const float frontRow = camera.WorldToScreenPoint({0.0f, 0.0f, -3.0f}).y;
  // The inset is a share of the screen's height, turned into pixels here: 0.05 on a screen 1920
  // high gives 96, so a spawn point may then lie as low as 2016. Screen y grows downwards, so
  // below the front row means a larger y.
  const float movedDown = camera.topInset * screen.y;
  for (const glm::vec3& spawn : CharacterGenerator::spawnPoints) {
    const glm::vec3 point = camera.WorldToScreenPoint(spawn);
    EXPECT_GT(point.y, frontRow) << "spawn point x " << spawn.x;
    EXPECT_LT(point.y, screen.y + movedDown) << "spawn point x " << spawn.x;
  }
  // Of the spawn points, this one must also be within the screen's width; the side ones are free
  // to stick out.
  const glm::vec3 middle = camera.WorldToScreenPoint(CharacterGenerator::spawnPoints[2]);
  EXPECT_TRUE(middle.x > 0.0f && middle.x < screen.x);
  std::vector<Rect> labels;
  for (const Ref<Elevator>& elevator : built.elevators) {
    std::optional<glm::vec2> drop = StageScriptSteps::ElevatorDropPoint(game.engine(), *elevator);
    ASSERT_TRUE(drop.has_value());
    // Follows what a drag does: a ray from the drop point into the scene, limited to the drag's
    // length. The mask keeps only the floor layer, so people and elevators in the way do not count
    // as hits.
    const Ray ray = camera.ScreenPointToRay(*drop);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(ray, hit, Character::DRAG_RAY_LENGTH, Layers::Mask(Layers::Floor)))
        << "a dragged character reaches the elevator's floor";
    EXPECT_TRUE(StageScriptSteps::ElevatorTouchPoint(game.engine(), *elevator).has_value());
    const Rect label = elevator->hud->ScreenRect();
    EXPECT_TRUE(Inside(label, screen));
    for (const Rect& other : labels) {
      // Two rectangles are apart when one begins at or beyond the end of the other on either axis,
      // so touching edges are fine: a label at x 100 and 80 wide is clear of one at x 180.
      const bool apart = label.x >= other.x + other.width || other.x >= label.x + label.width ||
                         label.y >= other.y + other.height || other.y >= label.y + label.height;
      EXPECT_TRUE(apart) << "load labels overlap";
    }
    // Stored after the comparison, so a label is never held against itself and each pair is
    // checked once.
    labels.push_back(label);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneFramingTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340),
                                           glm::ivec2(1536, 2048), glm::ivec2(720, 1280)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                           // Test names may contain only letters, digits and underscores, hence
                           // 1080x1920 with a plain x.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST(GameSceneTest, ANewPlayerClearsStageOneAndGoesOnToStageTwo) {
  GameTestScene game;
  game.Build();
  std::string output;
  // The waits let each screen come up before the next step taps or reads it; without them a tap
  // could reach a panel that is not there yet.
  const int code = RunScript(game, R"(
wait 1.5
tap Canvas/TitleUI/Buttons/ButtonStart
wait 0.5
tap StageSelectUI/StageButtons/StageButton1
wait 2.5
expect-text Canvas/StageUI/TextStage Stage 1
solve
wait 1.5
expect-visible Canvas/StageClearUI/TextStageClear
expect-text Canvas/StageClearUI/TextStageClear Stage 1 Clear!
expect-visible Canvas/StageClearUI/Coins
expect-text Canvas/StageClearUI/Coins/Text You got 1 coin!
expect-coins 1
tap Canvas/StageClearUI/ButtonNextStage
wait 1
expect-stage 2
expect-text Canvas/StageUI/TextStage Stage 2
)",
                             output);
  EXPECT_EQ(code, 0) << output;
  // Clears are stored by stage number minus one, so index 0 is stage 1.
  EXPECT_EQ(game.record().clears[0], 1);
  EXPECT_NE(game.RecordFile().find("<coins>1</coins>"), std::string::npos);
  const std::vector<std::string> events = EventNames(game.AnalyticsLines());
  std::vector<std::string> stageEvents;
  for (const std::string& name : events) {
    // Other events are dropped, so the comparison below is about the order of these three alone.
    if (name == "StageStart" || name == "StageClear" || name == "NextStage") {
      stageEvents.push_back(name);
    }
  }
  // The next stage starts (and reports its start) before the button reports going on.
  EXPECT_EQ(stageEvents,
            (std::vector<std::string>{"StageStart", "StageClear", "StageStart", "NextStage"}));
}

TEST(GameSceneTest, AfterTheLastStageThePlayerCanStillLeave) {
  GameTestScene game;
  GameScene::Built& built = game.Build();
  for (int stage : {100, 200, 299}) {
    // Stage 300 itself stays uncleared, so solving it below is a first clear, which brings up the
    // break panel.
    game.record().clears[static_cast<size_t>(stage - 1)] = 1;
  }
  game.Advance(1.2f);
  built.titleController->OnClickStart();
  built.stageSelectController->OnClickStageButton(300);
  std::string output;
  ASSERT_EQ(RunScript(game, "wait 2.5\nsolve\nwait 2.5\n", output), 0) << output;
  EXPECT_FALSE(game.Element("Canvas/StageClearUI/ButtonNextStage").activeSelf());
  EXPECT_TRUE(game.Element("Canvas/BreakUI").activeSelf()) << "the first clear of stage 300";
  // The break panel goes first; closing it must leave the result panel beneath it open for the
  // next tap.
  game.Tap(game.Element("Canvas/BreakUI/ButtonClose"));
  EXPECT_FALSE(game.Element("Canvas/BreakUI").activeSelf());
  EXPECT_TRUE(game.Element("Canvas/StageClearUI").activeSelf());
  // Empties the list so that the effects compared below come from the next tap alone.
  game.ClearSounds();
  game.Tap(game.Element("Canvas/StageClearUI/ButtonStageSelect"));
  EXPECT_EQ(game.Effects(), std::vector<std::string>{"showStageSelectSE"});
  EXPECT_FALSE(game.Element("Canvas/StageClearUI").activeSelf());
  EXPECT_TRUE(game.Element("Canvas/StageSelectUI").activeSelf());
  EXPECT_EQ(built.stageSelectController->currentPage, 12);
  // Leaving the stage empties the optional, so code that goes through it must check for a running
  // stage first.
  EXPECT_FALSE(built.stageController->characters.has_value());
}

// Stage 1 opened from the title, its three people arrived.
class StageStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points at what game_ built, so it is valid only as long as game_ lives.
    built_ = &game_.Build();
    game_.Advance(1.2f);
    built_->titleController->OnClickStart();
    built_->stageSelectController->OnClickStageButton(1);
    // Gives the three people time to walk in, as the tests start by dragging or tapping them.
    game_.Advance(2.5f);
  }
  int Run(const std::string& script) { return RunScript(game_, script, output_); }
  // Valid only while a stage is running and for the indices 0 to 2 of stage 1; neither the
  // optional nor the index is checked.
  Character& Person(int i) {
    return *(*built_->stageController->characters)[static_cast<size_t>(i)];
  }
  // Finds the elevator by comparing references and returns its index, or -1 for a person who is in
  // none of them, standing on the floor.
  int Riding(int i) {
    for (int j = 0; j < GameScene::ELEVATOR_COUNT; ++j) {
      if (Person(i).elevator == built_->elevators[static_cast<size_t>(j)]) {
        return j;
      }
    }
    return -1;
  }
  // An elevator other than the answer of person i, so that boarding it does not clear.
  int OtherThanAnswer(int i) { return Person(i).answer == 0 ? 1 : 0; }

  GameTestScene game_;
  GameScene::Built* built_ = nullptr;
  std::string output_;
};

TEST_F(StageStepsTest, DragsAndTapsGoThroughThePointer) {
  const int other = OtherThanAnswer(0);
  ASSERT_EQ(Run(fmt::format("drag-character 0 {}\n", other)), 0) << output_;
  EXPECT_EQ(Riding(0), other);
  // The wait covers the way back, since the position is compared with the home place to within
  // 0.001.
  ASSERT_EQ(Run("drag-character 0 floor\nwait 0.6\n"), 0) << output_;
  EXPECT_EQ(Riding(0), -1);
  EXPECT_NEAR(Person(0).transform().position().z, Person(0).orgPos.z, 1e-3f) << "back home";

  ASSERT_EQ(Run("tap-character 0\n"), 0) << output_;
  EXPECT_EQ(built_->stageController->selectedCharacter.get(), &Person(0));
  // Depends on the tap before it: the elevator takes whoever is selected, and boarding ends the
  // selection.
  ASSERT_EQ(Run(fmt::format("tap-elevator {}\nwait 0.6\n", other)), 0) << output_;
  EXPECT_EQ(Riding(0), other);
  EXPECT_FALSE(built_->stageController->selectedCharacter);

  ASSERT_EQ(Run("tap-character 0\nwait 0.6\n"), 0) << output_;
  EXPECT_EQ(Riding(0), -1) << "a tap on a rider with nothing selected sends it home";
}

TEST_F(StageStepsTest, StepsRefuseWhatTheStageDoesNotHold) {
  // Each script asks for something just out of reach or untrue: people run from 0 to 2 and
  // elevators from 0 to 5, no coin has been earned, and the stage is 1.
  for (const char* script : {"tap-character 3\n", "drag-character 0 6\n", "tap-elevator 9\n",
                             "drag-character x floor\n", "expect-coins 5\n", "expect-stage 2\n"}) {
    EXPECT_EQ(Run(script), 1) << script;
    EXPECT_NE(output_.find("script:1:"), std::string::npos) << output_;
  }
}

// Values no int or frame count can hold fail their step, naming its line, instead of converting
// out of range.
TEST_F(StageStepsTest, OutOfRangeValuesFailTheirLine) {
  for (const char* step :
       {"drag-character 99999999999 0", "drag-character 0 99999999999", "drag-character 0 1 1e9",
        "solve 1e30", "tap-character 1e10", "tap-stage-button 99999999999", "expect-coins 1e12"}) {
    // Uses its own runner instead of Run, because the hint steps must be registered as well.
    ScriptRunner runner(game_.engine(), game_.device());
    StageScriptSteps::Register(runner);
    HintScriptSteps::Register(runner);
    std::ostringstream out;
    runner.SetOutput(out);
    EXPECT_EQ(runner.RunText(std::string("wait 0\n") + step + "\n"), 1) << step;
    // rfind with a start of 0 tests for a prefix, so the message must be the very first output.
    EXPECT_EQ(out.str().rfind("script:2: ", 0), 0u) << out.str();
  }
}

TEST_F(StageStepsTest, TheDumpShowsTheStageItsPeopleAndItsElevators) {
  const std::string file = game_.dir().File("dump.json");
  const std::string next = game_.dir().File("next.json");
  // Both dumps run in one script with nothing between them, so the second can only hold sounds
  // played since the first.
  ASSERT_EQ(Run("dump " + file + "\ndump " + next + "\n"), 0) << output_;
  const std::string dump = ::liftload::testing::ReadFile(file);
  // Matched as literal text, spaces included, so a change in how the dump is laid out breaks this
  // as surely as a missing field.
  for (const char* field :
       {"\"stage\": {\"stage\": 1, \"nElevators\": 2, \"nCharacters\": 3, \"decimals\": -1",
        "\"hintUsed\": 0", "\"selectedCharacter\": null", "\"characters\": [",
        "\"answer\":", "\"locked\": false", "\"elevators\": [", "\"visible\": true",
        "\"visible\": false", "\"record\": {\"coins\": 0", "\"sounds\": ["}) {
    EXPECT_NE(dump.find(field), std::string::npos) << field << "\n" << dump;
  }
  EXPECT_NE(dump.find("effects:stageStartSE"), std::string::npos)
      << "the sounds so far are in the first dump";
  EXPECT_EQ(::liftload::testing::ReadFile(next).find("effects:stageStartSE"), std::string::npos)
      << "and only the new ones in the next";
}

struct TitleCase {
  const char* language;
  const char* title;
};

class GameSceneLanguageTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(GameSceneLanguageTest, StageTitleAndPoundLabels) {
  GameTestScene game(GetParam().language);
  // Set before the scene is built, so the labels are in pounds from the start.
  game.record().isPound = true;
  GameScene::Built& built = game.Build();
  game.Advance(1.2f);
  built.titleController->OnClickStart();
  built.stageSelectController->OnClickStageButton(42);  // 13 people in tens, 3 elevators
  game.Advance(2.5f);
  EXPECT_EQ(built.stageController->textStage->text, GetParam().title);
  // Tens, grouped by three: "1,230 / 1,230lbs".
  const std::regex label("^(\\d{1,3}(,\\d{3})*) / \\1lbs$");
  for (int j = 0; j < 3; ++j) {
    const Elevator& elevator = *built.elevators[static_cast<size_t>(j)];
    EXPECT_TRUE(std::regex_match(elevator.textHUD->text, label)) << elevator.textHUD->text;
    // The character before " /" must be a 0: in "1,230 / 1,230lbs" the text "0 /" starts at 4 and
    // " /" at 5.
    EXPECT_EQ(elevator.textHUD->text.find(" /"), elevator.textHUD->text.find("0 /") + 1)
        << "a whole number of tens: " << elevator.textHUD->text;
    EXPECT_TRUE(elevator.hud->gameObject().activeInHierarchy());
  }
  for (const Ref<Character>& character : *built.stageController->characters) {
    const std::string weight = character->hud->gameObject().GetComponentInChildren<Text>()->text;
    // At least two digits, the last a 0, and no separators: "120" matches, "0" and "1,230" do not.
    EXPECT_TRUE(std::regex_match(weight, std::regex("^\\d+0$"))) << weight;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, GameSceneLanguageTest,
                         ::testing::Values(TitleCase{"en", "Stage 42"},
                                           TitleCase{"ja", "ステージ 42"}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) {
                           // The language code names the test, because the titles hold spaces and
                           // characters that a test name may not contain.
                           return std::string(info.param.language);
                         });

// The load label stands over the elevator it belongs to: aimed at, it takes the person.
class LoadLabelTargetTest : public StageStepsTest {
 protected:
  // In the same screen coordinates that the tap-at and drag steps and the pointer events take.
  glm::vec2 LabelCentre(int elevator) {
    const Rect rect = built_->elevators[static_cast<size_t>(elevator)]->hud->ScreenRect();
    return rect.center();
  }
};

TEST_F(LoadLabelTargetTest, ATapOnTheLabelBoardsTheSelectedPerson) {
  const int other = OtherThanAnswer(0);
  const glm::vec2 label = LabelCentre(other);
  ASSERT_EQ(Run("tap-character 0\n"), 0) << output_;
  ASSERT_EQ(built_->stageController->selectedCharacter.get(), &Person(0));
  // Taps the bare screen position instead of naming the elevator, so the label itself has to lead
  // to it.
  ASSERT_EQ(Run(fmt::format("tap-at {} {}\nwait 0.6\n", label.x, label.y)), 0) << output_;
  EXPECT_EQ(Riding(0), other);
  EXPECT_FALSE(built_->stageController->selectedCharacter);
}

TEST_F(LoadLabelTargetTest, ADragReleasedOnTheLabelBoardsThePerson) {
  const int other = OtherThanAnswer(0);
  const glm::vec2 label = LabelCentre(other);
  Camera* camera = built_->mainCamera.get();
  ASSERT_NE(camera, nullptr);
  // Aims half a unit above the person's position, which is at the feet, so the press lands on the
  // body and not on the floor's edge.
  const glm::vec3 from =
      camera->WorldToScreenPoint(Person(0).transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
  ASSERT_EQ(Run(fmt::format("drag {} {} {} {} 0.3\nwait 0.6\n", from.x, from.y, label.x, label.y)),
            0)
      << output_;
  EXPECT_EQ(Riding(0), other);
}

TEST_F(StageStepsTest, TheCoinCountersShowTheCoinsAvailable) {
  game_.record().coins = 1234;
  built_->stageController->hintUsed = 2;
  // The counters are brought up to date as a frame runs, so one must pass after the record and the
  // hints change.
  game_.Frame();
  const Text* stage = game_.Element("Canvas/StageUI/Coins/Text").GetComponent<Text>();
  const Text* select = game_.Element("Canvas/StageSelectUI/Coins/Text").GetComponent<Text>();
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(select, nullptr);
  // 1,234 coins less 2 hints used. The record keeps its 1,234 until the stage is cleared, so
  // leaving without a clear shows the full amount again.
  EXPECT_EQ(stage->text, "1,232") << "the hints are charged at the clear";
  EXPECT_TRUE(stage->Layout().fits);
  built_->stageController->ReturnToStageSelect();
  game_.Frame();
  EXPECT_EQ(select->text, "1,234");
}

TEST(GameSceneTest, TheDebugPanelShowsDuringAStageOnly) {
  GameTestScene game;
  // The argument asks for the debug panel, which the other tests build without.
  GameScene::Built& built = game.Build(true);
  game.Advance(1.2f);
  // Held by reference, so each check below reads the panel's state at that moment.
  const GameObject& panel = game.Element("Canvas/DebugUI");
  EXPECT_FALSE(panel.activeSelf()) << "not over the title";
  built.titleController->OnClickStart();
  game.Frame();
  EXPECT_FALSE(panel.activeSelf()) << "not over the stage select screen";
  built.stageSelectController->OnClickStageButton(1);
  game.Advance(2.5f);
  EXPECT_TRUE(panel.activeSelf()) << "during the stage";
  std::string output;
  ASSERT_EQ(RunScript(game, "solve\nwait 2.5\n", output), 0) << output;
  EXPECT_TRUE(game.Element("Canvas/StageClearUI").activeSelf());
  EXPECT_FALSE(panel.activeSelf()) << "never over the result panel's buttons";
}

TEST_F(LoadLabelTargetTest, ADragOverAnElevatorLightsItUpUntilTheRelease) {
  const int other = OtherThanAnswer(0);
  const glm::vec2 label = LabelCentre(other);
  const glm::vec3 from = built_->mainCamera->WorldToScreenPoint(Person(0).transform().position() +
                                                                glm::vec3(0.0f, 0.5f, 0.0f));
  GameObject* target =
      built_->elevators[static_cast<size_t>(other)]->hud->gameObject().Find("Target");
  ASSERT_NE(target, nullptr);
  // One event per frame, so the game handles each position before the next arrives, as it would
  // with a real finger.
  auto send = [&](PointerEvent::Type type, glm::vec2 at) {
    PointerEvent event;
    event.type = type;
    event.position = at;
    game_.device().InjectPointer(event);
    game_.Frame();
  };
  send(PointerEvent::Type::Down, glm::vec2(from));
  // Moves in quarters of the way: from x 200 to 600 it passes 300, 400 and 500. The last step ends
  // exactly on the label, so the person is over the elevator before the release.
  for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
    send(PointerEvent::Type::Move, glm::mix(glm::vec2(from), label, t));
  }
  EXPECT_TRUE(target->activeSelf()) << "lit while the person is over it";
  send(PointerEvent::Type::Up, label);
  EXPECT_FALSE(target->activeSelf()) << "dark again once the person is dropped";
  // Who rides is read only after the boarding has had time to finish, while the light must go out
  // in the frame of the release.
  game_.Advance(0.6f);
  EXPECT_EQ(Riding(0), other);
}

}  // namespace
}  // namespace liftload
