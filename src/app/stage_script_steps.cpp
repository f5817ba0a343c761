#include "app/stage_script_steps.h"

#include <fmt/format.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/json_writer.h"
#include "app/script_runner.h"
#include "app/state_dump.h"
#include "backends/headless/recording_audio_output.h"
#include "data/user_data.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/key_event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

constexpr float FLOOR_DROP_OFFSET_Z = -0.75f;  // between two rows of characters
constexpr int TOUCH_SAMPLES = 5;               // per axis over a collider's face

StepResult NoStage() {
  return StepResult::Fail("no stage is running");
}

bool ParseIndex(const std::string& text, int& index) {
  return ScriptValues::ParseWholeNumber(text, index);
}

bool OnScreen(const Engine& engine, const glm::vec3& screen) {
  const glm::vec2 size = engine.screenSize();
  return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f && screen.x < size.x &&
         screen.y < size.y;
}

std::optional<glm::vec2> Project(Engine& engine, const glm::vec3& world) {
  Camera* camera = Camera::main();
  if (camera == nullptr) {
    return std::nullopt;
  }
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  if (!OnScreen(engine, screen)) {
    return std::nullopt;
  }
  return glm::vec2(screen);
}

// Tries points over a collider, centre first, and takes the first whose press reaches the
// wanted object through the event system's own raycast.
template <class Accept>
std::optional<glm::vec2> TouchPoint(Engine& engine, const BoxCollider& collider, float faceY,
                                    Accept accept) {
  EventSystem* events = EventSystem::current();
  if (events == nullptr) {
    return std::nullopt;
  }
  const Transform& transform = collider.gameObject().transform();
  std::vector<glm::vec2> offsets = {{0.0f, 0.0f}};
  for (int i = 0; i < TOUCH_SAMPLES; ++i) {
    for (int j = 0; j < TOUCH_SAMPLES; ++j) {
      const float fx = (static_cast<float>(i) + 0.5f) / TOUCH_SAMPLES - 0.5f;
      const float fz = (static_cast<float>(j) + 0.5f) / TOUCH_SAMPLES - 0.5f;
      offsets.emplace_back(fx, fz);
    }
  }
  for (const glm::vec2& f : offsets) {
    const glm::vec3 local =
        collider.center + glm::vec3(f.x * collider.size.x, faceY, f.y * collider.size.z);
    std::optional<glm::vec2> screen = Project(engine, transform.TransformPoint(local));
    if (!screen) {
      continue;
    }
    GameObject* hit = events->Raycast(*screen);
    if (hit != nullptr && accept(*hit)) {
      return screen;
    }
  }
  return std::nullopt;
}

Ref<Character> CharacterAt(StageController& stage, int index) {
  if (!stage.characters || index < 0 || index >= static_cast<int>(stage.characters->size())) {
    return nullptr;
  }
  return (*stage.characters)[static_cast<size_t>(index)];
}

Ref<Elevator> ElevatorAt(StageController& stage, int index) {
  if (index < 0 || index >= StageController::ELEVATOR_COUNT) {
    return nullptr;
  }
  return stage.elevators[static_cast<size_t>(index)];
}

int IndexOf(const StageController& stage, const Elevator* elevator) {
  for (int i = 0; i < StageController::ELEVATOR_COUNT; ++i) {
    if (elevator != nullptr && stage.elevators[static_cast<size_t>(i)].get() == elevator) {
      return i;
    }
  }
  return -1;
}

// Lets the game run until the character has walked in and listens to the player.
StepResult WaitUntilReady(ScriptRunner& runner, const Ref<Character>& character) {
  const int frames = runner.FramesFor(StageScriptSteps::READY_TIMEOUT);
  for (int i = 0; i < frames && character && !character->enabled(); ++i) {
    if (StepResult result = runner.AdvanceFrames(1); result.failed()) {
      return result;
    }
  }
  if (!character) {
    return StepResult::Fail("the character was removed while waiting for it");
  }
  if (!character->enabled()) {
    return StepResult::Fail(
        fmt::format("the character did not arrive within {} s", StageScriptSteps::READY_TIMEOUT));
  }
  return StepResult::Continue();
}

struct Target {
  StageController* stage = nullptr;
  Ref<Character> character;
};

StepResult FindCharacter(ScriptRunner& runner, const std::string& indexText, Target& target) {
  target.stage = StageScriptSteps::FindStageController(runner.engine());
  if (target.stage == nullptr || !target.stage->characters) {
    return NoStage();
  }
  int index = 0;
  if (!ParseIndex(indexText, index)) {
    return StepResult::Fail(fmt::format("\"{}\" is not a character index", indexText));
  }
  target.character = CharacterAt(*target.stage, index);
  if (!target.character) {
    return StepResult::Fail(
        fmt::format("no character {} (the stage has {})", index, target.stage->characters->size()));
  }
  return WaitUntilReady(runner, target.character);
}

StepResult DragTo(ScriptRunner& runner, const Character& character,
                  const std::optional<glm::vec2>& to, float seconds, const std::string& what) {
  std::optional<glm::vec2> from = StageScriptSteps::CharacterTouchPoint(runner.engine(), character);
  if (!from) {
    return StepResult::Fail("no part of the character can be touched on the screen");
  }
  if (!to) {
    return StepResult::Fail(what + " is not on the screen");
  }
  return runner.Drag(*from, *to, seconds);
}

bool ParseSeconds(const ScriptStep& step, size_t at, float& seconds) {
  return ScriptValues::ParseOptionalSeconds(step, at, ScriptRunner::DEFAULT_DRAG_SECONDS, seconds);
}

StepResult DragCharacterStep(ScriptRunner& runner, const ScriptStep& step) {
  const char* usage =
      "usage: drag-character INDEX ELEVATOR [SECONDS] | INDEX elevator ELEVATOR [SECONDS] | "
      "INDEX floor [SECONDS] (SECONDS from 0 to 3600)";
  if (step.args.size() < 2) {
    return StepResult::Fail(usage);
  }
  size_t next = 1;
  bool toFloor = step.args[1] == "floor";
  if (toFloor) {
    next = 2;
  } else if (step.args[1] == "elevator") {
    next = 2;
  }
  int elevatorIndex = -1;
  if (!toFloor) {
    if (step.args.size() <= next || !ParseIndex(step.args[next], elevatorIndex)) {
      return StepResult::Fail(usage);
    }
    ++next;
  }
  float seconds = 0.0f;
  if (!ParseSeconds(step, next, seconds)) {
    return StepResult::Fail(usage);
  }
  Target target;
  if (StepResult found = FindCharacter(runner, step.args[0], target); found.failed()) {
    return found;
  }
  if (toFloor) {
    return DragTo(runner, *target.character,
                  StageScriptSteps::FloorDropPoint(runner.engine(), *target.character), seconds,
                  "the floor in front of the character");
  }
  Ref<Elevator> elevator = ElevatorAt(*target.stage, elevatorIndex);
  if (!elevator) {
    return StepResult::Fail(fmt::format("no elevator {}", elevatorIndex));
  }
  return DragTo(runner, *target.character,
                StageScriptSteps::ElevatorDropPoint(runner.engine(), *elevator), seconds,
                fmt::format("elevator {}", elevatorIndex));
}

// Takes each person of the stage in turn, once ready, to its answer's elevator by move (given
// the person's index, the person and that elevator, none where it has none), skipping those
// already there, until the stage takes input away: the last people board by themselves once
// the others fill their elevators exactly.
using MoveToAnswer = std::function<StepResult(size_t, const Ref<Character>&, const Ref<Elevator>&)>;
StepResult MoveEveryoneToTheirAnswer(ScriptRunner& runner, StageController& stage,
                                     const MoveToAnswer& move) {
  const size_t count = stage.characters->size();
  for (size_t i = 0; i < count; ++i) {
    EventSystem* events = EventSystem::current();
    if (!stage.characters || events == nullptr || !events->enabled()) {
      break;
    }
    Ref<Character> character = (*stage.characters)[i];
    if (StepResult ready = WaitUntilReady(runner, character); ready.failed()) {
      return StepResult::Fail(fmt::format("character {}: {}", i, ready.message));
    }
    Ref<Elevator> answer = ElevatorAt(stage, character->answer);
    if (character->elevator == answer && answer) {
      continue;
    }
    if (StepResult moved = move(i, character, answer); moved.failed()) {
      return moved;
    }
  }
  return StepResult::Continue();
}

StepResult SolveStep(ScriptRunner& runner, const ScriptStep& step) {
  float seconds = 0.0f;
  if (!ParseSeconds(step, 0, seconds)) {
    return StepResult::Fail("usage: solve [SECONDS] (SECONDS from 0 to 3600)");
  }
  StageController* stage = StageScriptSteps::FindStageController(runner.engine());
  if (stage == nullptr || !stage->characters) {
    return NoStage();
  }
  return MoveEveryoneToTheirAnswer(
      runner, *stage, [&](size_t i, const Ref<Character>& character, const Ref<Elevator>& answer) {
        if (!answer) {
          return StepResult::Fail(fmt::format("character {} has no answer elevator", i));
        }
        StepResult dragged = DragTo(runner, *character,
                                    StageScriptSteps::ElevatorDropPoint(runner.engine(), *answer),
                                    seconds, fmt::format("elevator {}", character->answer));
        if (dragged.failed()) {
          return StepResult::Fail(fmt::format("character {}: {}", i, dragged.message));
        }
        return StepResult::Continue();
      });
}

// Presses Tab until the character has the keyboard's focus (is the selected one).
StepResult FocusByTab(ScriptRunner& runner, StageController& stage, const Ref<Character>& person) {
  const size_t limit = stage.characters ? stage.characters->size() + 1 : 1;
  for (size_t presses = 0; stage.selectedCharacter != person; ++presses) {
    if (presses == limit) {
      return StepResult::Fail(fmt::format("Tab never reached it in {} presses", limit));
    }
    if (StepResult pressed = runner.PressKey({Key::Tab, false}); pressed.failed()) {
      return pressed;
    }
  }
  return StepResult::Continue();
}

// The keyboard's way through a stage: Tab to each person, then the digit of its elevator.
StepResult SolveByKeysStep(ScriptRunner& runner, const ScriptStep& step) {
  if (!step.args.empty()) {
    return StepResult::Fail("usage: solve-by-keys");
  }
  StageController* stage = StageScriptSteps::FindStageController(runner.engine());
  if (stage == nullptr || !stage->characters) {
    return NoStage();
  }
  return MoveEveryoneToTheirAnswer(
      runner, *stage, [&](size_t i, const Ref<Character>& character, const Ref<Elevator>& answer) {
        if (character->elevator == answer || character->isLocked) {
          return StepResult::Continue();
        }
        if (StepResult focused = FocusByTab(runner, *stage, character); focused.failed()) {
          return StepResult::Fail(fmt::format("character {}: {}", i, focused.message));
        }
        const Key digit = static_cast<Key>(static_cast<int>(Key::Digit1) + character->answer);
        return runner.PressKey({digit, false});
      });
}

StepResult TapCharacterStep(ScriptRunner& runner, const ScriptStep& step) {
  if (step.args.size() != 1) {
    return StepResult::Fail("usage: tap-character INDEX");
  }
  Target target;
  if (StepResult found = FindCharacter(runner, step.args[0], target); found.failed()) {
    return found;
  }
  std::optional<glm::vec2> at =
      StageScriptSteps::CharacterTouchPoint(runner.engine(), *target.character);
  if (!at) {
    return StepResult::Fail("no part of the character can be touched on the screen");
  }
  return runner.TapAt(*at);
}

StepResult TapElevatorStep(ScriptRunner& runner, const ScriptStep& step) {
  int index = -1;
  if (step.args.size() != 1 || !ParseIndex(step.args[0], index)) {
    return StepResult::Fail("usage: tap-elevator INDEX");
  }
  StageController* stage = StageScriptSteps::FindStageController(runner.engine());
  if (stage == nullptr) {
    return NoStage();
  }
  Ref<Elevator> elevator = ElevatorAt(*stage, index);
  if (!elevator) {
    return StepResult::Fail(fmt::format("no elevator {}", index));
  }
  std::optional<glm::vec2> at = StageScriptSteps::ElevatorTouchPoint(runner.engine(), *elevator);
  if (!at) {
    return StepResult::Fail(fmt::format("elevator {} cannot be touched on the screen", index));
  }
  return runner.TapAt(*at);
}

StepResult ExpectNumberStep(const ScriptStep& step, const char* what, int actual) {
  int expected = 0;
  if (step.args.size() != 1 || !ScriptValues::ParseInteger(step.args[0], expected)) {
    return StepResult::Fail(fmt::format("usage: {} N (a whole number)", step.name));
  }
  if (actual != expected) {
    return StepResult::Fail(fmt::format("expected {} {}, found {}", what, step.args[0], actual));
  }
  return StepResult::Continue();
}

// ---- the state dump ----

// A screen point, in the dump's canvas units.
void WritePoint(JsonWriter& json, const Engine& engine, const std::optional<glm::vec2>& point) {
  if (!point) {
    json.Null();
    return;
  }
  const glm::vec2 canvasPoint = StateDump::ToCanvasUnits(engine, *point);
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("x");
  json.Number(canvasPoint.x);
  json.Key("y");
  json.Number(canvasPoint.y);
  json.EndObject();
}

void WriteColor(JsonWriter& json, const glm::vec4& color) {
  json.BeginArray(JsonWriter::Layout::OneLine);
  for (int i = 0; i < 4; ++i) {
    json.Number(color[i]);
  }
  json.EndArray();
}

void WriteStage(JsonWriter& json, Engine& engine) {
  StageController* stage = StageScriptSteps::FindStageController(engine);
  if (stage == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("stage");
  json.Int(stage->stage);
  json.Key("nElevators");
  json.Int(stage->nElevators);
  json.Key("nCharacters");
  json.Int(stage->nCharacters);
  json.Key("decimals");
  json.Int(stage->decimals);
  json.Key("hintUsed");
  json.Int(stage->hintUsed);
  json.Key("running");
  json.Bool(stage->characters.has_value());
  json.Key("selectedCharacter");
  int selected = -1;
  if (stage->characters && stage->selectedCharacter) {
    for (size_t i = 0; i < stage->characters->size(); ++i) {
      if ((*stage->characters)[i] == stage->selectedCharacter) {
        selected = static_cast<int>(i);
      }
    }
  }
  if (selected >= 0) {
    json.Int(selected);
  } else {
    json.Null();
  }
  json.EndObject();
}

std::string LabelOf(const Character& character) {
  if (!character.hud) {
    return "";
  }
  const Text* text = character.hud->gameObject().GetComponentInChildren<Text>(true);
  return text != nullptr ? text->text : "";
}

void WriteCharacters(JsonWriter& json, Engine& engine) {
  json.BeginArray();
  StageController* stage = StageScriptSteps::FindStageController(engine);
  if (stage != nullptr && stage->characters) {
    for (size_t i = 0; i < stage->characters->size(); ++i) {
      const Ref<Character>& character = (*stage->characters)[i];
      if (!character) {
        continue;
      }
      json.BeginObject(JsonWriter::Layout::OneLine);
      json.Key("index");
      json.Int(static_cast<int64_t>(i));
      json.Key("weight");
      json.Number(character->weight);
      json.Key("answer");
      json.Int(character->answer);
      json.Key("elevator");
      const int elevator = IndexOf(*stage, character->elevator.get());
      if (elevator >= 0) {
        json.Int(elevator);
      } else {
        json.Null();
      }
      json.Key("locked");
      json.Bool(character->isLocked);
      json.Key("ready");
      json.Bool(character->enabled());
      json.Key("label");
      json.String(LabelOf(*character));
      json.Key("screen");
      WritePoint(json, engine, Project(engine, character->transform().position()));
      json.EndObject();
    }
  }
  json.EndArray();
}

void WriteElevators(JsonWriter& json, Engine& engine) {
  json.BeginArray();
  StageController* stage = StageScriptSteps::FindStageController(engine);
  for (int i = 0; stage != nullptr && i < StageController::ELEVATOR_COUNT; ++i) {
    const Ref<Elevator>& elevator = stage->elevators[static_cast<size_t>(i)];
    if (!elevator) {
      continue;
    }
    json.BeginObject(JsonWriter::Layout::OneLine);
    json.Key("index");
    json.Int(i);
    json.Key("visible");
    json.Bool(elevator->gameObject().activeInHierarchy());
    json.Key("capacity");
    json.Number(elevator->capacity);
    json.Key("total");
    json.Number(elevator->totalWeight);
    json.Key("remaining");
    json.Number(elevator->CheckRemaining());
    json.Key("riders");
    json.Int(static_cast<int64_t>(elevator->characters.size()));
    json.Key("label");
    if (elevator->textHUD) {
      json.String(elevator->textHUD->text);
      json.Key("labelColor");
      WriteColor(json, elevator->textHUD->color);
    } else {
      json.Null();
      json.Key("labelColor");
      json.Null();
    }
    json.Key("screen");
    WritePoint(json, engine, StageScriptSteps::ElevatorDropPoint(engine, *elevator));
    json.EndObject();
  }
  json.EndArray();
}

void WriteRecord(JsonWriter& json) {
  const UserData* record = UserData::Held();
  if (record == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("coins");
  json.Int(record->coins);
  json.Key("isPound");
  json.Bool(record->isPound);
  json.Key("unlockCharacters");
  json.Int(record->unlockCharacters);
  // Only the stages cleared so far, as "stage": clears, to keep the line short.
  json.Key("clears");
  json.BeginObject(JsonWriter::Layout::OneLine);
  for (size_t i = 0; i < record->clears.size(); ++i) {
    if (record->clears[i] != 0) {
      json.Key(std::to_string(i + 1));
      json.Int(record->clears[i]);
    }
  }
  json.EndObject();
  json.EndObject();
}

// The clips started since the previous dump, with their channel.
void WriteSounds(JsonWriter& json, size_t& seen) {
  json.BeginArray(JsonWriter::Layout::OneLine);
  if (auto* recording = dynamic_cast<RecordingAudioOutput*>(&AudioOutput::Get())) {
    const std::vector<RecordingAudioOutput::Event> plays = recording->Plays();
    if (seen > plays.size()) {
      seen = 0;  // the recording was cleared
    }
    for (size_t i = seen; i < plays.size(); ++i) {
      json.String(plays[i].channel + ":" + plays[i].clip);
    }
    seen = plays.size();
  }
  json.EndArray();
}

}  // namespace

StageController* StageScriptSteps::FindStageController(Engine& engine) {
  GameObject* object = engine.scene().FindWithTag("GameController");
  return object != nullptr ? object->GetComponent<StageController>() : nullptr;
}

std::optional<glm::vec2> StageScriptSteps::CharacterTouchPoint(Engine& engine,
                                                               const Character& character) {
  const BoxCollider* collider = character.gameObject().GetComponentInChildren<BoxCollider>();
  if (collider == nullptr) {
    return std::nullopt;
  }
  const Character* wanted = &character;
  return TouchPoint(engine, *collider, 0.0f, [wanted](GameObject& hit) {
    return hit.GetComponentInParent<Character>() == wanted;
  });
}

std::optional<glm::vec2> StageScriptSteps::ElevatorTouchPoint(Engine& engine,
                                                              const Elevator& elevator) {
  const BoxCollider* collider = elevator.GetComponent<BoxCollider>();
  if (collider == nullptr) {
    return std::nullopt;
  }
  const Elevator* wanted = &elevator;
  return TouchPoint(engine, *collider, collider->size.y * 0.5f, [wanted](GameObject& hit) {
    return hit.GetComponentInParent<Elevator>() == wanted;
  });
}

std::optional<glm::vec2> StageScriptSteps::ElevatorDropPoint(Engine& engine,
                                                             const Elevator& elevator) {
  const BoxCollider* collider = elevator.GetComponent<BoxCollider>();
  glm::vec3 centre = collider != nullptr ? elevator.transform().TransformPoint(collider->center)
                                         : elevator.transform().position();
  centre.y = 0.0f;  // the dragged character follows the floor under the finger
  return Project(engine, centre);
}

std::optional<glm::vec2> StageScriptSteps::FloorDropPoint(Engine& engine,
                                                          const Character& character) {
  const glm::vec3 place = character.orgPos;
  return Project(engine, {place.x, 0.0f, place.z + FLOOR_DROP_OFFSET_Z});
}

void StageScriptSteps::Register(ScriptRunner& runner) {
  runner.RegisterStep("tap-character", TapCharacterStep);
  runner.RegisterStep("tap-elevator", TapElevatorStep);
  runner.RegisterStep("drag-character", DragCharacterStep);
  runner.RegisterStep("solve", SolveStep);
  runner.RegisterStep("solve-by-keys", SolveByKeysStep);
  runner.RegisterStep("expect-coins", [](ScriptRunner&, const ScriptStep& step) {
    return ExpectNumberStep(step, "coins", UserData::GetInstance().coins);
  });
  runner.RegisterStep("expect-stage", [](ScriptRunner& r, const ScriptStep& step) {
    StageController* stage = FindStageController(r.engine());
    if (stage == nullptr) {
      return NoStage();
    }
    return ExpectNumberStep(step, "stage", stage->stage);
  });

  Engine* engine = &runner.engine();
  StateDump& dump = runner.stateDump();
  dump.AddSection("stage", [engine](JsonWriter& json) { WriteStage(json, *engine); });
  dump.AddSection("characters", [engine](JsonWriter& json) { WriteCharacters(json, *engine); });
  dump.AddSection("elevators", [engine](JsonWriter& json) { WriteElevators(json, *engine); });
  dump.AddSection("record", [](JsonWriter& json) { WriteRecord(json); });
  auto seen = std::make_shared<size_t>(0);
  dump.AddSection("sounds", [seen](JsonWriter& json) { WriteSounds(json, *seen); });
}

}  // namespace liftload
