/*
 * Turns script lines about characters and elevators into pointer and key input, and checks the
 * coins and the stage number. A handler looks up the stage controller afresh, resolves an index to
 * a character or elevator, has the camera project a world point onto the screen and hands that
 * point to the runner's Drag or TapAt. The projecting helpers return nothing when there is no
 * usable point, and the handlers turn that into a failure message. Steps that touch a character
 * first let the game run until it is enabled, so its screen point must be worked out after that
 * wait. Both solve steps share one loop over the characters and differ in the move they pass to
 * it.
 */
#include "app/stage_script_steps.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/json_writer.h"
#include "app/script_runner.h"
#include "app/stage_state_dump.h"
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

// Added by FloorDropPoint to the z of a character's own place: a place at z = 2 gives a drop at z
// = 1.25.
constexpr float FLOOR_DROP_OFFSET_Z = -0.75f;  // between two rows of characters
// Five per axis make 25 grid points, so with the centre tried first one collider costs at most 26
// raycasts.
constexpr int TOUCH_SAMPLES = 5;               // per axis over a collider's face

StepResult NoStage() {
  return StepResult::Fail("no stage is running");
}

// Accepts "3" and "3.0", refuses "-1" and "1.5", and leaves index untouched when it refuses.
bool ParseIndex(const std::string& text, int& index) {
  return ScriptValues::ParseWholeNumber(text, index);
}

// The right and bottom limits are exclusive: on a screen 800 wide, x = 799.5 is on it and x = 800
// is not. The z test comes from the projection's depth: a point behind the camera can still get x
// and y inside the window.
bool OnScreen(const Engine& engine, const glm::vec3& screen) {
  const glm::vec2 size = engine.screenSize();
  return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f && screen.x < size.x &&
         screen.y < size.y;
}

// Gives nothing without a main camera or when the point falls off the screen, so a caller never
// presses outside the window. The depth is dropped only after OnScreen has used it.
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
  // The raycast below belongs to the current event system; without one no press could be tested.
  EventSystem* events = EventSystem::current();
  if (events == nullptr) {
    return std::nullopt;
  }
  const Transform& transform = collider.gameObject().transform();
  std::vector<glm::vec2> offsets = {{0.0f, 0.0f}};
  for (int i = 0; i < TOUCH_SAMPLES; ++i) {
    for (int j = 0; j < TOUCH_SAMPLES; ++j) {
      // Takes the middle of each of five equal cells: i = 0 gives 0.5 / 5 - 0.5 = -0.4 and i = 4
      // gives 0.4, so no sample lies on the collider's edge. The middle cell repeats the centre.
      const float fx = (static_cast<float>(i) + 0.5f) / TOUCH_SAMPLES - 0.5f;
      const float fz = (static_cast<float>(j) + 0.5f) / TOUCH_SAMPLES - 0.5f;
      offsets.emplace_back(fx, fz);
    }
  }
  for (const glm::vec2& f : offsets) {
    // The point is in the collider's local space. The x and z offsets are fractions of its size,
    // while faceY is a plain distance from its centre: 0 for the plane through the middle, half
    // the height for the top.
    const glm::vec3 local =
        collider.center + glm::vec3(f.x * collider.size.x, faceY, f.y * collider.size.z);
    std::optional<glm::vec2> screen = Project(engine, transform.TransformPoint(local));
    if (!screen) {
      continue;
    }
    // Something else may lie in front at this point, so a hit counts only if accept knows it;
    // otherwise the next sample is tried.
    GameObject* hit = events->Raycast(*screen);
    if (hit != nullptr && accept(*hit)) {
      return screen;
    }
  }
  return std::nullopt;
}

// An empty result covers a stage without characters, an index out of range and an empty slot in
// the list, so callers need one test only.
Ref<Character> CharacterAt(StageController& stage, int index) {
  if (!stage.characters || index < 0 || index >= static_cast<int>(stage.characters->size())) {
    return nullptr;
  }
  return (*stage.characters)[static_cast<size_t>(index)];
}

// Takes any int, negative ones included, which lets the solving loop pass a character's answer
// without checking it first.
Ref<Elevator> ElevatorAt(StageController& stage, int index) {
  if (index < 0 || index >= StageController::ELEVATOR_COUNT) {
    return nullptr;
  }
  return stage.elevators[static_cast<size_t>(index)];
}

// Lets the game run until the character has walked in and listens to the player.
StepResult WaitUntilReady(ScriptRunner& runner, const Ref<Character>& character) {
  const int frames = runner.FramesFor(StageScriptSteps::READY_TIMEOUT);
  // The character is tested again on every pass, before enabled() is called on it, because the
  // frames run in between can remove it. One that is already enabled costs no frames.
  for (int i = 0; i < frames && character && !character->enabled(); ++i) {
    // One frame at a time, so that the wait ends on the very frame the character becomes ready.
    if (StepResult result = runner.AdvanceFrames(1); result.failed()) {
      return result;
    }
  }
  if (!character) {
    return StepResult::Fail("the character was removed while waiting for it");
  }
  // The loop also ends when its frames are used up; this tells that case from a character that is
  // ready.
  if (!character->enabled()) {
    return StepResult::Fail(
        fmt::format("the character did not arrive within {} s", StageScriptSteps::READY_TIMEOUT));
  }
  return StepResult::Continue();
}

// What FindCharacter fills in. Both members are set when it succeeds; after a failure they may be
// only partly filled and must not be used.
struct Target {
  StageController* stage = nullptr;
  Ref<Character> character;
};

StepResult FindCharacter(ScriptRunner& runner, const std::string& indexText, Target& target) {
  target.stage = StageScriptSteps::FindStageController(runner.engine());
  // A controller can exist while it holds no list of characters, and that too counts as no running
  // stage.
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
  // The wait comes last, so a bad index fails at once without running any frames.
  return WaitUntilReady(runner, target.character);
}

// The caller has already projected the drop point, and no frame runs before the touch point is
// found here, so both ends of the drag belong to the same moment. The text in what names the goal
// in the failure message.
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

// The argument at index at is optional but must be the last one. In "drag-character 2 elevator 4
// 0.5" it is args[3]; a fifth argument would make this fail.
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
  // Walks over the arguments so that all three forms share the code below. "2 4 0.5" has its
  // elevator at 1 and its seconds at 2, "2 elevator 4 0.5" has them at 2 and 3, and "2 floor 0.5"
  // has its seconds at 2.
  size_t next = 1;
  bool toFloor = step.args[1] == "floor";
  if (toFloor) {
    next = 2;
  } else if (step.args[1] == "elevator") {
    next = 2;
  }
  int elevatorIndex = -1;
  if (!toFloor) {
    // The size is tested first, since "2 elevator" ends before the index it needs.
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
  // Called after the other arguments have been parsed, because it may run frames and a usage error
  // should not move the game on.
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
  // Callers have made sure that the list exists. It is tested again on each pass, since the frames
  // run by a move can end the stage.
  const size_t count = stage.characters->size();
  for (size_t i = 0; i < count; ++i) {
    EventSystem* events = EventSystem::current();
    // Losing the list or the input ends the loop as a success, not as a failure.
    if (!stage.characters || events == nullptr || !events->enabled()) {
      break;
    }
    // Holds its own Ref, so the loop does not depend on a reference into the list while frames
    // run.
    Ref<Character> character = (*stage.characters)[i];
    if (StepResult ready = WaitUntilReady(runner, character); ready.failed()) {
      return StepResult::Fail(fmt::format("character {}: {}", i, ready.message));
    }
    Ref<Elevator> answer = ElevatorAt(stage, character->answer);
    // With no answer elevator and no current one both sides are empty and equal. The second test
    // keeps such a person from being skipped here, so move decides what that means.
    if (character->elevator == answer && answer) {
      continue;
    }
    if (StepResult moved = move(i, character, answer); moved.failed()) {
      return moved;
    }
  }
  return StepResult::Continue();
}

// The seconds apply to each drag, not to the whole step: four drags at 0.5 take about two seconds
// of play, besides any waiting.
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
        // Here a missing answer fails the step, because a drag needs a goal.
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
  // One press more than there are people: a stage of four allows five presses before giving up.
  const size_t limit = stage.characters ? stage.characters->size() + 1 : 1;
  // The selection is tested before each press, so a person who is already selected needs none.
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
        // The loop has already skipped people standing in their answer elevator, so equality here
        // means that both are empty: nobody to move. A locked person is left where it is and the
        // step goes on.
        if (character->elevator == answer || character->isLocked) {
          return StepResult::Continue();
        }
        if (StepResult focused = FocusByTab(runner, *stage, character); focused.failed()) {
          return StepResult::Fail(fmt::format("character {}: {}", i, focused.message));
        }
        // The digit of the number the elevator shows: its place in reading order.
        const std::vector<Ref<Elevator>> order = stage->ElevatorsInReadingOrder();
        const auto at = std::find(order.begin(), order.end(), answer);
        if (at == order.end()) {
          return StepResult::Fail(fmt::format("character {}: its elevator is not shown", i));
        }
        // The third elevator in reading order has offset 2 and gets the key two after Digit1. This
        // needs the digit keys to have consecutive values in Key.
        const Key digit = static_cast<Key>(static_cast<int>(Key::Digit1) + (at - order.begin()));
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
  // Looked up after FindCharacter has waited, because a point taken while the character walks in
  // would be out of date.
  std::optional<glm::vec2> at =
      StageScriptSteps::CharacterTouchPoint(runner.engine(), *target.character);
  if (!at) {
    return StepResult::Fail("no part of the character can be touched on the screen");
  }
  return runner.TapAt(*at);
}

// Needs only the controller, not a list of characters, and runs no frames before the tap.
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

// Compares parsed numbers, so "3.0" matches 3 and negative values are allowed. The failure message
// repeats the argument as the script wrote it.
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

}  // namespace

// A result only says that the controller exists; steps that need people must also test its
// characters.
StageController* StageScriptSteps::FindStageController(Engine& engine) {
  GameObject* object = engine.scene().FindWithTag("GameController");
  return object != nullptr ? object->GetComponent<StageController>() : nullptr;
}

std::optional<glm::vec2> StageScriptSteps::ScreenPointOf(Engine& engine, const glm::vec3& world) {
  return Project(engine, world);
}

std::optional<glm::vec2> StageScriptSteps::CharacterTouchPoint(Engine& engine,
                                                               const Character& character) {
  const BoxCollider* collider = character.gameObject().GetComponentInChildren<BoxCollider>();
  if (collider == nullptr) {
    return std::nullopt;
  }
  // The press may land on a child object, so the lambda looks up through the parents and compares
  // addresses: another character standing in front does not count.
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
  // Samples the top face: a collider 2 high is touched 1 above its centre, in local units.
  return TouchPoint(engine, *collider, collider->size.y * 0.5f, [wanted](GameObject& hit) {
    return hit.GetComponentInParent<Elevator>() == wanted;
  });
}

std::optional<glm::vec2> StageScriptSteps::ElevatorDropPoint(Engine& engine,
                                                             const Elevator& elevator) {
  const BoxCollider* collider = elevator.GetComponent<BoxCollider>();
  // Without a collider the elevator's own position serves as the middle.
  glm::vec3 centre = collider != nullptr ? elevator.transform().TransformPoint(collider->center)
                                         : elevator.transform().position();
  centre.y = 0.0f;  // the dragged character follows the floor under the finger
  return Project(engine, centre);
}

std::optional<glm::vec2> StageScriptSteps::FloorDropPoint(Engine& engine,
                                                          const Character& character) {
  // Uses the character's own place rather than its current position, so the point is the same
  // while it rides an elevator.
  const glm::vec3 place = character.orgPos;
  return Project(engine, {place.x, 0.0f, place.z + FLOOR_DROP_OFFSET_Z});
}

void StageScriptSteps::Register(ScriptRunner& runner) {
  runner.RegisterStep("tap-character", TapCharacterStep);
  runner.RegisterStep("tap-elevator", TapElevatorStep);
  runner.RegisterStep("drag-character", DragCharacterStep);
  runner.RegisterStep("solve", SolveStep);
  runner.RegisterStep("solve-by-keys", SolveByKeysStep);
  // The coins are read when the step runs, not when it is registered.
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

  // The sections keep a pointer to the engine, so it must outlive the runner's state dump.
  StageStateDump::Register(runner.stateDump(), runner.engine());
}

}  // namespace liftload
