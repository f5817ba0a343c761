#include "screens/pause_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/stage_select_controller.h"
#include "stage/hint_test_stage.h"

namespace liftload {
namespace {

using testing::HintTestStage;

constexpr float ANSWER_BUTTON_WIDTH = 300.0f;  // as the scene lays it out

// A running stage with the pause screen over it and a stage select screen to go back to.
class PauseControllerTest : public ::testing::Test {
 protected:
  void Build(const std::string& language = "en") {
    stage_ = std::make_unique<HintTestStage>(language);
    stage_->Build([this](HintTestStage& s, GameObject& gameController) {
      pauseUI_ = &s.Panel("PauseUI");
      RectTransform::Of(s.Element(*pauseUI_, "ButtonAnswer"))
          .Place({0.5f, 0.5f}, {ANSWER_BUTTON_WIDTH, 120.0f});
      stageSelectUI_ = &s.Panel("StageSelectUI");
      s.Element(*stageSelectUI_, "ButtonLeft");
      s.Element(*stageSelectUI_, "ButtonRight");
      select_ = &s.scene().CreateObject("StageSelect").AddComponent<StageSelectController>();
      select_->stageSelectUI = stageSelectUI_;
      s.controller->stageSelectController = select_;
      pause_ = &gameController.AddComponent<PauseController>();
      pause_->pauseUI = pauseUI_;
      pause_->buttons = s.stageButtons;
    });
  }

  void StartStage(int stageNumber) {
    stage_->Start(stageNumber, 2, {{60, 0}, {40, 1}, {20, 0}});
    stage_->Board(1, 0);
    pause_->OnClickPause();
    stage_->audio->Clear();
  }

  float AnswerButtonWidth() const {
    return pauseUI_->Find("ButtonAnswer")->GetComponent<RectTransform>()->rect().width;
  }

  std::unique_ptr<HintTestStage> stage_;
  GameObject* pauseUI_ = nullptr;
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
                  120.0f);
}

INSTANTIATE_TEST_SUITE_P(Languages, PauseAnswerButtonWidth,
                         ::testing::Values(WidthCase{"ja", 350.0f},
                                           WidthCase{"en", ANSWER_BUTTON_WIDTH},
                                           WidthCase{"de", ANSWER_BUTTON_WIDTH}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_F(PauseControllerTest, PauseCoversTheStageAndBlocksTheScene) {
  Build();
  stage_->Start(5, 2, {{60, 0}, {40, 1}});

  pause_->OnClickPause();

  EXPECT_TRUE(pauseUI_->activeSelf());
  EXPECT_FALSE(stage_->stageButtons->activeSelf());
  EXPECT_FALSE(stage_->PickingEnabled());
  EXPECT_TRUE(stage_->InputEnabled());  // the panel's own buttons work
  EXPECT_EQ(stage_->ClipsPlayed(), std::vector<std::string>{"buttonSE"});
  EXPECT_NE(stage_->Sent().find("\"name\":\"Pause\""), std::string::npos);
}

TEST_F(PauseControllerTest, ResumeGoesBackToTheStageAsItWas) {
  Build();
  StartStage(5);

  pause_->OnClickResume();

  EXPECT_FALSE(pauseUI_->activeSelf());
  EXPECT_TRUE(stage_->stageButtons->activeSelf());
  EXPECT_TRUE(stage_->PickingEnabled());
  EXPECT_EQ(stage_->RidesIn(1), 0);
  EXPECT_EQ(stage_->RidesIn(0), -1);
  EXPECT_EQ(stage_->ClipsPlayed(), std::vector<std::string>{"buttonSE"});
}

TEST_F(PauseControllerTest, AnswerShowsTheAnswerAndKeepsTheSceneBlocked) {
  Build();
  StartStage(5);

  pause_->OnClickAnswer();

  EXPECT_FALSE(pauseUI_->activeSelf());
  EXPECT_TRUE(stage_->stageButtons->activeSelf());
  EXPECT_TRUE(pause_->answerHandle().IsRunning());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stage_->RidesIn(i), stage_->characters[i]->answer);
  }
  EXPECT_EQ(stage_->ClipsPlayed(), (std::vector<std::string>{"buttonSE", "moveSE"}));
  EXPECT_FALSE(stage_->PickingEnabled());

  stage_->Advance(0.6f);
  EXPECT_TRUE(stage_->stageClearUI->activeSelf());
  EXPECT_FALSE(stage_->PickingEnabled());
  EXPECT_NE(stage_->Sent().find("\"name\":\"LookAnswer\",\"params\":{\"stage\":\"stage5\"}"),
            std::string::npos);
}

TEST_F(PauseControllerTest, StageSelectOpensOnThePageOfTheAbandonedStage) {
  Build();
  StartStage(60);

  pause_->OnClickStageSelect();

  EXPECT_FALSE(pauseUI_->activeSelf());
  EXPECT_TRUE(stageSelectUI_->activeSelf());
  EXPECT_EQ(select_->currentPage, 3);
  EXPECT_EQ(Prefs::GetInt(StageSelectController::PREF_CURRENT_PAGE, 0), 3);
  EXPECT_FALSE(stage_->controller->characters.has_value());
  EXPECT_TRUE(stage_->PickingEnabled());
  EXPECT_TRUE(stage_->stageButtons->activeSelf());
  EXPECT_EQ(stage_->Plays("buttonSE"), 0);  // the stage select screen sounds its own
  EXPECT_EQ(stage_->Plays("showStageSelectSE"), 1);
  EXPECT_NE(stage_->Sent().find("\"name\":\"GiveUp\",\"params\":{\"stage\":\"stage60\"}"),
            std::string::npos);
}

}  // namespace
}  // namespace liftload
