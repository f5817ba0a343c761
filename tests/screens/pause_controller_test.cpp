/*
 * Runs the pause screen over a live puzzle and follows each way out of it: back to the stage, on
 * to the answer, or away to stage select. The scene is built inside each test because its language
 * must be known first. The checks cover which panels show, whether the stage can be picked, where
 * people ride, which sounds play and which analytics events are sent.
 */
#include "screens/pause_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/prefs.h"
#include "platform/ui/rect_transform.h"
#include "screens/stage_select_controller.h"
#include "stage/character.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

constexpr float ANSWER_BUTTON_WIDTH = 640.0f;  // as the scene lays it out
constexpr float ANSWER_BUTTON_HEIGHT = 130.0f;

// A running stage with the pause screen over it and a stage select screen to go back to.
class PauseControllerTest : public ::testing::Test {
 protected:
  void Build(const std::string& language = "en") {
    // The language goes in when the scene is constructed, and the panels are looked up only after
    // Build has made them. Every test therefore calls Build before it uses any of the pointers.
    game_ = std::make_unique<GameTestScene>(language);
    game_->Build();
    pauseUI_ = &game_->Panel("PauseUI");
    stageSelectUI_ = &game_->Panel("StageSelectUI");
    stageButtons_ = &game_->Panel("StageUI/Buttons");
    select_ = &game_->stageSelect();
    pause_ = game_->gameController().GetComponent<PauseController>();
    game_->Frame();  // the title is up
  }

  // Person 1 is boarded into elevator 0 although the answer is 1. Resume can then show that a
  // wrong move is kept, and the answer has something to correct. The sounds are cleared after
  // pausing, so tests see only what their own click plays.
  void StartStage(int stageNumber) {
    game_->StartPuzzle(stageNumber, 2, {{60, 0}, {40, 1}, {20, 0}});
    game_->Board(1, 0);
    pause_->OnClickPause();
    game_->ClearSounds();
  }

  float AnswerButtonWidth() const {
    return pauseUI_->Find("ButtonAnswer")->GetComponent<RectTransform>()->rect().width;
  }

  std::unique_ptr<GameTestScene> game_;
  GameObject* pauseUI_ = nullptr;
  GameObject* stageButtons_ = nullptr;
  GameObject* stageSelectUI_ = nullptr;
  StageSelectController* select_ = nullptr;
  PauseController* pause_ = nullptr;
};

struct WidthCase {
  const char* language;
  float width;
};

class PauseAnswerButtonWidth : public PauseControllerTest,
                               public ::testing::WithParamInterface<WidthCase> {};

TEST_P(PauseAnswerButtonWidth, FollowsTheLanguage) {
  Build(GetParam().language);
  EXPECT_FLOAT_EQ(AnswerButtonWidth(), GetParam().width);
  EXPECT_FLOAT_EQ(pauseUI_->Find("ButtonAnswer")->GetComponent<RectTransform>()->rect().height,
                  ANSWER_BUTTON_HEIGHT);
}

// Only Japanese narrows the button. German stands beside English to show that another language
// keeps the width from the layout.
INSTANTIATE_TEST_SUITE_P(Languages, PauseAnswerButtonWidth,
                         ::testing::Values(WidthCase{"ja", 350.0f},
                                           WidthCase{"en", ANSWER_BUTTON_WIDTH},
                                           WidthCase{"de", ANSWER_BUTTON_WIDTH}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_F(PauseControllerTest, PauseCoversTheStageAndBlocksTheScene) {
  Build();
  // Starts the puzzle directly, because StartStage would already press pause and clear the sound
  // this test looks for.
  game_->StartPuzzle(5, 2, {{60, 0}, {40, 1}});

  pause_->OnClickPause();

  EXPECT_TRUE(pauseUI_->activeSelf());
  EXPECT_FALSE(stageButtons_->activeSelf());
  EXPECT_FALSE(game_->PickingEnabled());
  EXPECT_TRUE(game_->InputEnabled());  // the panel's own buttons work
  EXPECT_EQ(game_->ClipsPlayed(), std::vector<std::string>{"buttonSE"});
  EXPECT_NE(game_->AnalyticsText().find("\"name\":\"Pause\""), std::string::npos);
}

TEST_F(PauseControllerTest, ResumeGoesBackToTheStageAsItWas) {
  Build();
  StartStage(5);

  pause_->OnClickResume();

  EXPECT_FALSE(pauseUI_->activeSelf());
  EXPECT_TRUE(stageButtons_->activeSelf());
  EXPECT_TRUE(game_->PickingEnabled());
  EXPECT_EQ(game_->RidesIn(1), 0);
  // The person left on the floor stays there.
  EXPECT_EQ(game_->RidesIn(0), -1);
  EXPECT_EQ(game_->ClipsPlayed(), std::vector<std::string>{"buttonSE"});
}

TEST_F(PauseControllerTest, AnswerShowsTheAnswerAndKeepsTheSceneBlocked) {
  Build();
  StartStage(5);

  pause_->OnClickAnswer();

  EXPECT_FALSE(pauseUI_->activeSelf());
  EXPECT_TRUE(stageButtons_->activeSelf());
  // The people are in place at once, but the sequence behind the answer is still running. It
  // brings up the clear panel a little later, and the stage stays blocked throughout.
  EXPECT_TRUE(pause_->answerHandle().IsRunning());
  for (int i = 0; i < 3; ++i) {
    // Person 1 has to leave elevator 0 for 1, and the two on the floor both go to 0.
    EXPECT_EQ(game_->RidesIn(i), game_->CharacterAt(i).answer);
  }
  EXPECT_EQ(game_->ClipsPlayed(), (std::vector<std::string>{"buttonSE", "moveSE"}));
  EXPECT_FALSE(game_->PickingEnabled());

  game_->Advance(0.6f);
  EXPECT_TRUE(game_->Panel("StageClearUI").activeSelf());
  EXPECT_FALSE(game_->PickingEnabled());
  EXPECT_NE(
      game_->AnalyticsText().find("\"name\":\"LookAnswer\",\"params\":{\"stage\":\"stage5\"}"),
      std::string::npos);
}

TEST_F(PauseControllerTest, StageSelectOpensOnThePageOfTheAbandonedStage) {
  Build();
  StartStage(60);

  pause_->OnClickStageSelect();

  EXPECT_FALSE(pauseUI_->activeSelf());
  EXPECT_TRUE(stageSelectUI_->activeSelf());
  // Pages count from 1 and hold 25 stages: 59 / 25 = 2 full pages lie before stage 60, so it is on
  // page 3.
  EXPECT_EQ(select_->currentPage, 3);
  EXPECT_EQ(Prefs::GetInt(StageSelectController::PREF_CURRENT_PAGE, 0), 3);
  // An empty list, not one with nobody in it, shows that the puzzle itself was dropped.
  EXPECT_FALSE(game_->stage().characters.has_value());
  EXPECT_TRUE(game_->PickingEnabled());
  EXPECT_TRUE(stageButtons_->activeSelf());
  EXPECT_EQ(game_->Plays("buttonSE"), 0);  // the stage select screen sounds its own
  EXPECT_EQ(game_->Plays("showStageSelectSE"), 1);
  EXPECT_NE(game_->AnalyticsText().find("\"name\":\"GiveUp\",\"params\":{\"stage\":\"stage60\"}"),
            std::string::npos);
}

}  // namespace
}  // namespace liftload
