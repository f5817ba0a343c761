/*
 * Plays a script, from a file or from text, on a runner made for that one run, and returns the
 * runner's exit code. The game's steps are registered before the script starts, so that its
 * commands are known when they come up.
 */
#include "app/game_script.h"

#include "app/ad_script_steps.h"
#include "app/collection_script_steps.h"
#include "app/demo_script_steps.h"
#include "app/help_script_steps.h"
#include "app/hint_script_steps.h"
#include "app/notice_script_steps.h"
#include "app/script_runner.h"
#include "app/stage_script_steps.h"

namespace liftload {

namespace {

// Both entry points register through here, so a group of steps added to this list works in script
// files and in script texts alike.
void RegisterGameSteps(ScriptRunner& runner) {
  StageScriptSteps::Register(runner);
  HintScriptSteps::Register(runner);
  CollectionScriptSteps::Register(runner);
  AdScriptSteps::Register(runner);
  HelpScriptSteps::Register(runner);
  DemoScriptSteps::Register(runner);
  NoticeScriptSteps::Register(runner);
}

}  // namespace

int GameScript::Run(Engine& engine, Device& device, const std::string& scriptPath) {
  ScriptRunner runner(engine, device);
  RegisterGameSteps(runner);
  return runner.Run(scriptPath);
}

int GameScript::RunText(Engine& engine, Device& device, const std::string& script) {
  ScriptRunner runner(engine, device);
  RegisterGameSteps(runner);
  return runner.RunText(script);
}

}  // namespace liftload
