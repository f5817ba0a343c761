#pragma once

#include <string>

namespace liftload {

class DemoController;
class Engine;
class ScriptRunner;

// Automation of the living building behind the menus:
//
//   wait-demo WHAT N [SECONDS]   run the game until the demo's WHAT (queue, lobby, alive,
//                                crowd) is at least N; fails after SECONDS (default 60)
//   wait-demo stopped [SECONDS]  run until the demo is not running and its crowd is empty
//   expect-demo running|stopped  the demo runs, or does not
//
// The state dump gains "demo":
//
//   "demo": {
//     "running": true,
//     "queue": [{"x": 0.4, "z": 7.1, "speed": 3.5}, ...],   walkers queuing in the hall
//     "lobby": [...],                                      walkers loitering in the lobby
//     "cycles": [0, 1, 0, 0, 1, 0],                        elevator rides running, by index
//     "alive": 14,                                         walkers under "DemoCharacters"
//     "crowd": 14                                          agents walking in the scene's crowd
//   }
class DemoScriptSteps {
 public:
  static constexpr float DEFAULT_TIMEOUT = 60.0f;

  static void Register(ScriptRunner& runner);
  static DemoController* FindDemoController(Engine& engine);
  // Agents walking in the scene's navigation crowd.
  static int CrowdAgents(Engine& engine);
};

}  // namespace liftload
