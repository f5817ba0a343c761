// The labels of the fullest stages as they are drawn, measured with the real fonts: no two
// load labels' chips overlap, no rider's label covers a load label, every chip holds its
// text, and the riders' labels of an elevator stay apart, with the elevators empty,
// overloaded and solved, in kilograms and pounds.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "app/stage_script_steps.h"
#include "backends/sdl/ttf_text_measurer.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_measurer.h"
#include "screens/stage_select_controller.h"
#include "screens/title_controller.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"
#include "support/game/game_test_scene.h"

namespace liftload {
namespace {

using testing::GameTestScene;

// One run of the test: the stage to open, counted from 1, and whether loads are shown in pounds or
// kilograms.
struct LabelCase {
  int stage;
  bool pound;
};

// Builds the suffix of the test's name, so LabelCase{213, true} becomes Stage213Lbs. GoogleTest
// needs these names to be unique and made of letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<LabelCase>& info) {
  return fmt::format("Stage{}{}", info.param.stage, info.param.pound ? "Lbs" : "Kg");
}

// The shared area must be more than half a unit in both directions to count, so chips that merely
// touch or round into each other pass: a strip 0.4 wide and 30 high is no overlap.
bool Overlap(const Rect& a, const Rect& b) {
  Rect both = a.Intersect(b);
  return both.width > 0.5f && both.height > 0.5f;
}

std::string Describe(const Rect& r) {
  return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f})", r.x, r.y, r.width, r.height);
}

// Plays its way into the stage of the case in SetUp; the two Expect helpers then measure whatever
// state the test has brought the scene to, and can be called again after each change.
class LoadLabelPictureTest : public ::testing::TestWithParam<LabelCase> {
 protected:
  // The real measurer is set before the scene is built, so texts laid out from then on use it. If
  // the fonts cannot be opened, FAIL leaves SetUp, GoogleTest skips the test body and built_ stays
  // null.
  void SetUp() override {
    std::string whyNot;
    auto measurer = TtfTextMeasurer::Open(whyNot);
    if (!measurer) {
      FAIL() << whyNot;
    }
    TextMeasurer::Set(measurer);
    built_ = &game_.Build();
    // Stage s is kept at index s - 1: for stage 213 the loop marks 0 to 211 and leaves the stage
    // itself unmarked.
    for (int s = 1; s < GetParam().stage; ++s) {
      game_.record().clears[static_cast<size_t>(s - 1)] = 1;
    }
    game_.record().isPound = GetParam().pound;
    game_.Advance(1.2f);
    built_->titleController->OnClickStart();
    built_->stageSelectController->OnClickStageButton(GetParam().stage);
    game_.Advance(4.0f);
  }
  // The measurer is shared by the whole program, so it must not outlast the test. This also runs
  // when SetUp has failed.
  void TearDown() override { TextMeasurer::Set(nullptr); }

  // Leaves out empty references and inactive elevators, and keeps the order of built_->elevators.
  std::vector<Elevator*> Shown() {
    std::vector<Elevator*> shown;
    for (const Ref<Elevator>& elevator : built_->elevators) {
      if (elevator && elevator->gameObject().activeInHierarchy()) {
        shown.push_back(elevator.get());
      }
    }
    return shown;
  }

  // withRiders: the riders' labels are checked against the chips too (rows of up to 4 + 4
  // riders; everyone piled into one elevator stands in rows under its own label).
  void ExpectLabelsApart(const std::string& moment, bool withRiders = true) {
    SCOPED_TRACE(moment);
    std::vector<Elevator*> shown = Shown();
    // A failed ASSERT leaves just this helper; the test itself goes on.
    ASSERT_EQ(static_cast<int>(shown.size()), built_->stageController->nElevators);
    std::vector<Rect> chips;
    for (Elevator* elevator : shown) {
      const Rect chip = elevator->hud->ScreenRect();
      const Text& text = *elevator->textHUD;
      const TextLayout& layout = text.Layout();
      const Rect inner = text.rectTransform()->ScreenRect();
      EXPECT_TRUE(layout.fits) << text.text << " at " << layout.fontSize;
      EXPECT_LE(layout.width, inner.width + 0.5f) << text.text;
      EXPECT_LE(layout.height, inner.height + 0.5f) << text.text;
      EXPECT_GE(inner.x, chip.x - 0.5f) << text.text;
      EXPECT_LE(inner.x + inner.width, chip.x + chip.width + 0.5f) << text.text;
      EXPECT_GE(inner.y, chip.y - 0.5f) << text.text;
      EXPECT_LE(inner.y + inner.height, chip.y + chip.height + 0.5f) << text.text;
      // Added once per elevator, so chips[i] belongs to shown[i]; the messages below rely on that.
      chips.push_back(chip);
    }
    // Starting j at i + 1 takes each pair once and never compares a chip with itself: three chips
    // give 0-1, 0-2 and 1-2.
    for (size_t i = 0; i < chips.size(); ++i) {
      for (size_t j = i + 1; j < chips.size(); ++j) {
        EXPECT_FALSE(Overlap(chips[i], chips[j]))
            << shown[i]->textHUD->text << " " << Describe(chips[i]) << " and "
            << shown[j]->textHUD->text << " " << Describe(chips[j]);
      }
    }
    for (const Ref<Character>& person : *built_->stageController->characters) {
      if (!withRiders || !person || !person->hud ||
          !person->hud->gameObject().activeInHierarchy()) {
        continue;
      }
      const Rect label = person->hud->ScreenRect();
      for (size_t i = 0; i < chips.size(); ++i) {
        EXPECT_FALSE(Overlap(label, chips[i]))
            << "the label of a person weighing " << person->weight << " " << Describe(label)
            << " covers " << shown[i]->textHUD->text << " " << Describe(chips[i]);
      }
    }
  }

  // The riders of each elevator can be told apart: no two of their labels overlap.
  void ExpectRidersLabelsApart() {
    for (Elevator* elevator : Shown()) {
      std::vector<Rect> labels;
      // Filled in step with labels, so that a failure can name both riders by weight.
      std::vector<float> weights;
      for (const Ref<Character>& rider : elevator->characters) {
        if (rider && rider->hud && rider->hud->gameObject().activeInHierarchy()) {
          labels.push_back(rider->hud->ScreenRect());
          weights.push_back(rider->weight);
          const Text* text = rider->hud->gameObject().GetComponentInChildren<Text>();
          // Must be an ASSERT, as the next line reads through the pointer.
          ASSERT_NE(text, nullptr);
          EXPECT_TRUE(text->Layout().fits) << text->text << " on a rider's label";
        }
      }
      for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t j = i + 1; j < labels.size(); ++j) {
          EXPECT_FALSE(Overlap(labels[i], labels[j]))
              << elevator->characters.size() << " riders: " << weights[i] << " "
              << Describe(labels[i]) << " and " << weights[j] << " " << Describe(labels[j]);
        }
      }
    }
  }

  GameTestScene game_;
  GameScene::Built* built_ = nullptr;
};

TEST_P(LoadLabelPictureTest, ChipsHoldTheirTextsAndStayApart) {
  ExpectLabelsApart("empty elevators");

  // Everyone into the first elevator: the longest negative load there is.
  Elevator& first = *built_->elevators[0];
  for (const Ref<Character>& person : *built_->stageController->characters) {
    first.AddCharacter(person, false);
  }
  game_.Advance(0.6f);
  ExpectLabelsApart("all in one elevator", false);
  // Undoes the pile before solving: each person leaves the first elevator and is sent back to
  // orgPos.
  for (const Ref<Character>& person : *built_->stageController->characters) {
    first.SubCharacter(person, false);
    person->MoveTo(person->orgPos);
  }
  game_.Advance(0.6f);

  ScriptRunner runner(game_.engine(), game_.device());
  StageScriptSteps::Register(runner);
  std::ostringstream out;
  runner.SetOutput(out);
  // A script that fails stops the test here with its output, since the checks below would
  // otherwise measure an unsolved stage.
  ASSERT_EQ(runner.RunText("solve\nwait 0.6\n"), 0) << out.str();
  ExpectLabelsApart("solved");
  ExpectRidersLabelsApart();
}

// Both stages run in both units, because the unit changes the texts and with them the widths to
// fit.
INSTANTIATE_TEST_SUITE_P(FullestStages, LoadLabelPictureTest,
                         ::testing::Values(LabelCase{213, false}, LabelCase{213, true},
                                           LabelCase{300, false}, LabelCase{300, true}),
                         CaseName);

}  // namespace
}  // namespace liftload
