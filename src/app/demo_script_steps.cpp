/*
 * Lets scripts wait for states of the demo and check them, and adds the demo to the state dump. A
 * waiting step reads its arguments, makes sure a demo exists, and hands a condition to RunUntil,
 * which advances the game one frame at a time until the condition holds or the time is used up.
 * The conditions look the controller up again on each test, so no pointer is kept across frames in
 * which the scene may change. The expecting step looks once and advances nothing.
 */
#include "app/demo_script_steps.h"

#include <fmt/format.h>

#include <functional>
#include <vector>

#include "app/json_writer.h"
#include "app/script_runner.h"
#include "demo/demo_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/nav_crowd.h"
#include "platform/nav_mesh_agent.h"
#include "platform/scene.h"

namespace liftload {

namespace {

// An empty reference is written as null, not left out, so that an entry's position in the array
// stays its index in the vector.
void WriteAgents(JsonWriter& json, const std::vector<Ref<NavMeshAgent>>& agents) {
  json.BeginArray(JsonWriter::Layout::OneLine);
  for (const Ref<NavMeshAgent>& agent : agents) {
    if (!agent) {
      json.Null();
      continue;
    }
    const glm::vec3 at = agent->transform().position();
    json.BeginObject(JsonWriter::Layout::OneLine);
    json.Key("x");
    json.Number(at.x);
    json.Key("z");
    json.Number(at.z);
    json.Key("speed");
    json.Number(agent->speed);
    json.EndObject();
  }
  json.EndArray();
}

void WriteDemo(JsonWriter& json, Engine& engine) {
  DemoController* demo = DemoScriptSteps::FindDemoController(engine);
  if (demo == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("running");
  json.Bool(demo->IsRunning());
  json.Key("queue");
  WriteAgents(json, demo->characterElevators);
  json.Key("lobby");
  WriteAgents(json, demo->characterWaits);
  json.Key("cycles");
  json.BeginArray(JsonWriter::Layout::OneLine);
  for (int count : demo->CyclesRunning()) {
    json.Number(static_cast<double>(count));
  }
  json.EndArray();
  json.Key("alive");
  json.Number(static_cast<double>(demo->CharactersAlive()));
  json.Key("crowd");
  json.Number(static_cast<double>(DemoScriptSteps::CrowdAgents(engine)));
  json.EndObject();
}

using Measure = std::function<int(Engine&, const DemoController&)>;

// Turns the script's word into a function that reads the matching count. An unknown word returns
// false and leaves measure empty, so it must not be called then. The queue and lobby counts are
// vector sizes and include the empty references that WriteAgents shows as null.
bool MeasureOf(const std::string& what, Measure& measure) {
  if (what == "queue") {
    measure = [](Engine&, const DemoController& demo) {
      return static_cast<int>(demo.characterElevators.size());
    };
  } else if (what == "lobby") {
    measure = [](Engine&, const DemoController& demo) {
      return static_cast<int>(demo.characterWaits.size());
    };
  } else if (what == "alive") {
    measure = [](Engine&, const DemoController& demo) { return demo.CharactersAlive(); };
  } else if (what == "crowd") {
    measure = [](Engine& engine, const DemoController&) {
      return DemoScriptSteps::CrowdAgents(engine);
    };
  } else {
    return false;
  }
  return true;
}

// The condition is tested before each frame, so one that already holds costs no game time. The
// limit is counted in frames of the game, not in time on the clock.
StepResult RunUntil(ScriptRunner& runner, float seconds, const std::function<bool()>& done,
                    const std::string& what) {
  const int frames = runner.FramesFor(seconds);
  for (int i = 0; i < frames && !done(); ++i) {
    // A failure while advancing is handed on as it is, so that it does not show up as a timeout.
    if (StepResult result = runner.AdvanceFrames(1); result.failed()) {
      return result;
    }
  }
  // The last frame may have met the condition, so it is tested once more: with 3 frames the tests
  // come before frames 1, 2 and 3 and after frame 3.
  if (!done()) {
    return StepResult::Fail(fmt::format("{} not within {} s", what, seconds));
  }
  return StepResult::Continue();
}

// at is the position of the optional seconds: 1 after "stopped", 2 after a measure and its count.
bool ParseSeconds(const ScriptStep& step, size_t at, float& seconds) {
  return ScriptValues::ParseOptionalSeconds(step, at, DemoScriptSteps::DEFAULT_TIMEOUT, seconds);
}

StepResult WaitDemoStoppedStep(ScriptRunner& runner, const ScriptStep& step) {
  float seconds = 0.0f;
  if (!ParseSeconds(step, 1, seconds)) {
    return StepResult::Fail(fmt::format("usage: wait-demo stopped [SECONDS] (SECONDS from 0 to {})",
                                        ScriptValues::MAX_SECONDS));
  }
  Engine& engine = runner.engine();
  // Needed before the wait, because the condition below takes a missing demo as stopped and the
  // step would pass in a scene that never had one.
  if (DemoScriptSteps::FindDemoController(engine) == nullptr) {
    return StepResult::Fail("the scene has no demo");
  }
  return RunUntil(
      runner, seconds,
      [&engine] {
        DemoController* demo = DemoScriptSteps::FindDemoController(engine);
        return demo == nullptr || (!demo->IsRunning() && DemoScriptSteps::CrowdAgents(engine) == 0);
      },
      "the demo did not stop and empty its crowd");
}

StepResult WaitDemoStep(ScriptRunner& runner, const ScriptStep& step) {
  // Must come first: "stopped" has no count, and the general form below would refuse it for having
  // fewer than two arguments.
  if (!step.args.empty() && step.args[0] == "stopped") {
    return WaitDemoStoppedStep(runner, step);
  }
  Measure measure;
  int wanted = 0;
  float seconds = 0.0f;
  // The size is tested first, since the later tests read args[0] and args[1].
  if (step.args.size() < 2 || !MeasureOf(step.args[0], measure) ||
      !ScriptValues::ParseWholeNumber(step.args[1], wanted) || !ParseSeconds(step, 2, seconds)) {
    return StepResult::Fail(fmt::format(
        "usage: wait-demo queue|lobby|alive|crowd N [SECONDS] (N a whole number from 0, SECONDS "
        "from 0 to {})",
        ScriptValues::MAX_SECONDS));
  }
  Engine& engine = runner.engine();
  if (DemoScriptSteps::FindDemoController(engine) == nullptr) {
    return StepResult::Fail("the scene has no demo");
  }
  return RunUntil(
      runner, seconds,
      [&engine, &measure, wanted] {
        DemoController* demo = DemoScriptSteps::FindDemoController(engine);
        // A demo that disappears during the wait counts as not there yet, unlike in the stopped
        // form, and the step runs into its timeout. More than the wanted number also passes: 5
        // walkers satisfy "queue 3".
        return demo != nullptr && measure(engine, *demo) >= wanted;
      },
      fmt::format("demo {} did not reach {}", step.args[0], step.args[1]));
}

StepResult ExpectDemoStep(ScriptRunner& runner, const ScriptStep& step) {
  if (step.args.size() != 1 || (step.args[0] != "running" && step.args[0] != "stopped")) {
    return StepResult::Fail("usage: expect-demo running|stopped");
  }
  DemoController* demo = DemoScriptSteps::FindDemoController(runner.engine());
  if (demo == nullptr) {
    return StepResult::Fail("the scene has no demo");
  }
  // The check above left only two possible words, so anything but "running" means stopped.
  const bool wantRunning = step.args[0] == "running";
  if (demo->IsRunning() != wantRunning) {
    return StepResult::Fail(fmt::format("expected the demo {}, it is {}", step.args[0],
                                        demo->IsRunning() ? "running" : "stopped"));
  }
  return StepResult::Continue();
}

}  // namespace

DemoController* DemoScriptSteps::FindDemoController(Engine& engine) {
  return engine.scene().FindObjectOfType<DemoController>(true);
}

int DemoScriptSteps::CrowdAgents(Engine& engine) {
  int count = 0;
  // Adds up all the crowds found; a scene without one gives 0.
  for (NavCrowd* crowd : engine.scene().FindObjectsOfType<NavCrowd>(true)) {
    count += crowd->activeAgentCount();
  }
  return count;
}

void DemoScriptSteps::Register(ScriptRunner& runner) {
  runner.RegisterStep("wait-demo", WaitDemoStep);
  runner.RegisterStep("expect-demo", ExpectDemoStep);
  // The dump section is called after Register has returned, so it holds a pointer to the engine,
  // which must live as long as dumps are written.
  Engine* engine = &runner.engine();
  runner.stateDump().AddSection("demo", [engine](JsonWriter& json) { WriteDemo(json, *engine); });
}

}  // namespace liftload
