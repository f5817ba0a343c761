/*
 * Adds script steps and a state dump section for the pause, hint and debug screens. Steps and dump
 * both reach the screens' controllers through the object tagged "GameController", looked up anew
 * at each use, so they follow whatever scene is loaded at that moment. The steps turn what they
 * find into a StepResult, and a failure carries the text the runner prints. The dump writes null
 * for a controller the scene lacks, so a dump can be taken on any screen. Nothing here keeps state
 * between steps.
 */
#include "app/hint_script_steps.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/json_writer.h"
#include "app/script_runner.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/rewarded_video_client.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_query.h"
#include "screens/debug_controller.h"
#include "screens/hint_controller.h"
#include "screens/pause_controller.h"
#include "screens/stage_button.h"
#include "stage/character.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

GameObject* GameController(Engine& engine) {
  return engine.scene().FindWithTag("GameController");
}

// Null both when the scene has no such object and when the object lacks the component, so one null
// test at the caller covers both cases.
template <class T>
T* OnGameController(Engine& engine) {
  GameObject* object = GameController(engine);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Indexes (creation order) of the running stage's locked characters.
std::vector<int> LockedCharacters(Engine& engine) {
  std::vector<int> locked;
  StageController* stage = OnGameController<StageController>(engine);
  // Without a running stage, or before its character list exists, the answer is an empty list and
  // no error.
  if (stage == nullptr || !stage->characters) {
    return locked;
  }
  // The index counts empty slots too: with characters 0 and 2 locked and slot 1 empty the result
  // is 0, 2, which keeps the numbers usable as positions in the stage's own list.
  for (size_t i = 0; i < stage->characters->size(); ++i) {
    const Ref<Character>& character = (*stage->characters)[i];
    if (character && character->isLocked) {
      locked.push_back(static_cast<int>(i));
    }
  }
  return locked;
}

// True only for exactly one argument that reads as an integer; count should not be used after a
// false.
bool ParseCount(const ScriptStep& step, int& count) {
  return step.args.size() == 1 && ScriptValues::ParseInteger(step.args[0], count);
}

// Shared by the steps that compare one number. The step's own name goes into the usage text, and
// what names the counted things, as in "expected 2 hints used, found 1".
StepResult ExpectCount(const ScriptStep& step, const char* what, int actual) {
  int expected = 0;
  if (!ParseCount(step, expected)) {
    return StepResult::Fail(fmt::format("usage: {} N", step.name));
  }
  if (actual != expected) {
    return StepResult::Fail(fmt::format("expected {} {}, found {}", what, expected, actual));
  }
  return StepResult::Continue();
}

// Serves both expect-pressable and expect-unpressable; pressable is the state the script asks for.
// A missing element, one without a Selectable and a hidden one fail either way.
StepResult ExpectPressable(ScriptRunner& runner, const ScriptStep& step, bool pressable) {
  if (step.args.empty()) {
    return StepResult::Fail(fmt::format("usage: {} PATH", step.name));
  }
  // A single argument has had its quotes removed by the parser; several are taken as one path with
  // blanks, exactly as written on the line.
  const std::string path = step.args.size() == 1 ? step.args.front() : step.argumentText;
  std::string error;
  GameObject* element = runner.FindElement(path, error);
  if (element == nullptr) {
    return StepResult::Fail(error);
  }
  const Selectable* selectable = element->GetComponent<Selectable>();
  if (selectable == nullptr) {
    return StepResult::Fail(element->Path() + " is neither a button nor a toggle");
  }
  // Tested before the pressable state, so that expect-unpressable does not pass just because the
  // element is out of sight.
  const std::string hidden = UIQuery::HiddenReason(*element);
  if (!hidden.empty()) {
    return StepResult::Fail(fmt::format("{} is hidden ({})", element->Path(), hidden));
  }
  // The message states what was found, the opposite of what was asked: with pressable true it
  // reads "cannot be pressed", with false "can be pressed".
  if (selectable->IsInteractable() != pressable) {
    return StepResult::Fail(
        fmt::format("{} can{} be pressed", element->Path(), pressable ? "not" : ""));
  }
  return StepResult::Continue();
}

// Finds the button by its stage number instead of by path, then taps the centre of its screen
// rectangle through the runner, which takes two frames.
StepResult TapStageButton(ScriptRunner& runner, const ScriptStep& step) {
  int stage = 0;
  if (!ParseCount(step, stage)) {
    return StepResult::Fail("usage: tap-stage-button N");
  }
  for (StageButton* button : runner.engine().scene().FindObjectsOfType<StageButton>()) {
    // Buttons of the wanted stage that are not visible are passed over, and the first visible one
    // is tapped.
    if (button->stage == stage && UIQuery::IsVisible(button->gameObject())) {
      const RectTransform* rect = button->GetComponent<RectTransform>();
      return runner.TapAt(rect->ScreenRect().center());
    }
  }
  return StepResult::Fail(fmt::format("no stage button of stage {} is shown", stage));
}

// Visibility decides first: a missing or hidden button is "hidden" whatever its interactable flag
// says.
std::string Offer(const Ref<Button>& button) {
  if (!button || !UIQuery::IsVisible(button->gameObject())) {
    return "hidden";
  }
  return button->IsInteractable() ? "pressable" : "unpressable";
}

// Counts the parents as well: a panel that is itself active under an inactive parent is not open.
bool IsOpen(const Ref<GameObject>& panel) {
  return panel && panel->activeInHierarchy();
}

void WritePause(JsonWriter& json, const PauseController* pause) {
  if (pause == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("open");
  json.Bool(IsOpen(pause->pauseUI));
  json.Key("answerRunning");
  json.Bool(pause->answerHandle().IsRunning());
  json.EndObject();
}

void WriteHint(JsonWriter& json, const HintController* hint) {
  if (hint == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("open");
  json.Bool(IsOpen(hint->hintUI));
  json.Key("coinsAvailable");
  json.Int(hint->CoinsAvailable());
  json.Key("hintButton");
  json.String(Offer(hint->buttonHint));
  json.Key("movieButton");
  json.String(Offer(hint->buttonMovie));
  json.Key("videoLoaded");
  json.Bool(RewardedVideoClient::Instance().IsLoaded());
  json.Key("videoAllowedByTime");
  json.Bool(hint->IsVideoAllowedByTime());
  json.EndObject();
}

void WriteDebug(JsonWriter& json, const DebugController* debug) {
  if (debug == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("elevators");
  json.Int(debug->elevators);
  json.Key("characters");
  json.Int(debug->characters);
  json.Key("decimals");
  json.Int(debug->decimals);
  json.Key("clearShown");
  json.Bool(IsOpen(debug->clearUI));
  json.EndObject();
}

// Each Key must be followed by exactly one value, which is why the writers below put out null
// instead of returning without writing.
void WriteScreens(JsonWriter& json, Engine& engine) {
  json.BeginObject();
  json.Key("pause");
  WritePause(json, OnGameController<PauseController>(engine));
  json.Key("hint");
  WriteHint(json, OnGameController<HintController>(engine));
  json.Key("debug");
  WriteDebug(json, OnGameController<DebugController>(engine));
  json.Key("lockedCharacters");
  json.BeginArray(JsonWriter::Layout::OneLine);
  for (int index : LockedCharacters(engine)) {
    json.Int(index);
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace

void HintScriptSteps::Register(ScriptRunner& runner) {
  runner.RegisterStep("expect-pressable", [](ScriptRunner& r, const ScriptStep& step) {
    return ExpectPressable(r, step, true);
  });
  runner.RegisterStep("expect-unpressable", [](ScriptRunner& r, const ScriptStep& step) {
    return ExpectPressable(r, step, false);
  });
  runner.RegisterStep("expect-hints-used", [](ScriptRunner& r, const ScriptStep& step) {
    // The stage is looked up before the argument is read, so without a stage this message comes
    // even when N is malformed.
    StageController* stage = OnGameController<StageController>(r.engine());
    if (stage == nullptr) {
      return StepResult::Fail("no stage controller in the scene");
    }
    return ExpectCount(step, "hints used", stage->hintUsed);
  });
  runner.RegisterStep("expect-locked", [](ScriptRunner& r, const ScriptStep& step) {
    // With no stage running the list is empty, so the number compared is 0.
    return ExpectCount(step, "locked characters",
                       static_cast<int>(LockedCharacters(r.engine()).size()));
  });
  runner.RegisterStep("tap-stage-button", TapStageButton);

  // The section is written later, whenever a dump is made, so the callback holds the engine's
  // address; the engine must outlive the runner's state dump.
  Engine* engine = &runner.engine();
  runner.stateDump().AddSection("screens",
                                [engine](JsonWriter& json) { WriteScreens(json, *engine); });
}

}  // namespace liftload
